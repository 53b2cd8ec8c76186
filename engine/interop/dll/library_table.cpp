/*
 * Shares one entry among all users of a library, found by key in singly linked bucket chains.
 * acquire either joins the entry that find returns or links a new one with a count of 1, and each
 * acquire needs one matching release. The table owns its entries, so a pointer from acquire is
 * valid until the release that brings the count to zero.
 */
#include "engine/interop/dll/library_table.h"

#include "engine/name_hash.h"

namespace lumox::interop {

LibraryTable& LibraryTable::instance() {
    static LibraryTable table;
    return table;
}

std::size_t LibraryTable::bucketOf(const std::string& key) { return NameHash(key) % kBuckets; }

const LibraryEntry* LibraryTable::find(const std::string& key) const {
    for (const LibraryEntry* e = buckets_[bucketOf(key)]; e != nullptr; e = e->next) {
        if (e->key == key) return e;
    }
    return nullptr;
}

LibraryEntry* LibraryTable::acquire(LibraryHandle handle, const std::string& key) {
    if (auto* found = const_cast<LibraryEntry*>(find(key))) {
        closeLibrary(handle); // the entry already holds the library
        ++found->count;
        return found;
    }
    LibraryEntry*& head = buckets_[bucketOf(key)];
    // The new entry takes the old head as its next before head is overwritten.
    head = new LibraryEntry{key, handle, 1, head};
    return head;
}

void LibraryTable::release(LibraryEntry* entry) {
    if (entry == nullptr || --entry->count > 0) return;
    // Walking the links instead of the entries lets one assignment unlink a head or a later entry.
    for (LibraryEntry** link = &buckets_[bucketOf(entry->key)]; *link != nullptr; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            break;
        }
    }
    closeLibrary(entry->handle);
    delete entry;
}

std::size_t LibraryTable::size() const {
    std::size_t n = 0;
    for (const LibraryEntry* head : buckets_) {
        for (const LibraryEntry* e = head; e != nullptr; e = e->next) ++n;
    }
    return n;
}

} // namespace lumox::interop
