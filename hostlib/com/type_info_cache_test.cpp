// The member tables read from type information, and the cache's rule: only type infos of a
// type library are kept, keyed by their type's GUID.
#include "framework/com/com_ptr.h"
#include "hostlib/com/type_info_cache.h"

#include <gtest/gtest.h>

#include <objbase.h>

namespace lumox {
namespace {

using framework::ComPtr;

// Each test runs inside an initialised COM apartment, because TypeInfoOf creates real automation
// objects. The tests hold their ComPtrs as locals of the test body, so these are released before
// TearDown closes the apartment.
class TypeInfoCacheTest : public ::testing::Test {
protected:
    // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when the thread already has an
    // apartment; that call too must be balanced by a CoUninitialize.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }

    // Creates an object only to ask it for its type info, which outlives the object through its
    // own reference. Whichever step fails, the result is a null pointer, so callers assert on it
    // before going on.
    static ComPtr<ITypeInfo> TypeInfoOf(const wchar_t* progId) {
        CLSID clsid;
        ComPtr<IDispatch> object;
        ComPtr<ITypeInfo> info;
        // The order matters: CoCreateInstance reads `clsid`, which is set only once the ProgID has
        // been found.
        if (SUCCEEDED(CLSIDFromProgID(progId, &clsid)) &&
            SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid()))) {
            object->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, info.put());
        }
        return info;
    }
};

TEST_F(TypeInfoCacheTest, ATypeLibraryTypeIsReadOnceAndFoundWithoutRegardToCase) {
    const ComPtr<ITypeInfo> dictionary = TypeInfoOf(L"Scripting.Dictionary");
    ASSERT_TRUE(dictionary);
    TypeInfoCache cache;
    const MemberTable* table = cache.tableOf(dictionary.get());
    ASSERT_NE(table, nullptr);
    // The second type info comes from a newly created object, so the equal address shows that the
    // first table was found again and not rebuilt.
    EXPECT_EQ(cache.tableOf(TypeInfoOf(L"Scripting.Dictionary").get()), table);  // the same type, the same table
    const TypeMember* add = table->find(u"add");
    ASSERT_NE(add, nullptr);
    // FUNCDESC indexes start at 0, so 0 is a real form and only a negative index means that there
    // is none.
    EXPECT_GE(add->callIndex, 0);
    EXPECT_LT(add->putIndex, 0);
    // Item has a get and a put form; _NewEnum and Count are what an Enumerator needs.
    const TypeMember* item = table->find(u"ITEM");
    ASSERT_NE(item, nullptr);
    EXPECT_GE(item->callIndex, 0);
    EXPECT_GE(item->putIndex, 0);
    // One name carries both forms under a single entry, but each has a FUNCDESC of its own; equal
    // indexes would make a store use the description of the read.
    EXPECT_NE(item->callIndex, item->putIndex);
    ASSERT_NE(table->find(u"_NewEnum"), nullptr);
    // The table lists this member with its standard id even though CallTyped refuses members
    // flagged as restricted: finding and calling are separate steps.
    EXPECT_EQ(table->find(u"_NewEnum")->id, DISPID_NEWENUM);
    EXPECT_NE(table->find(u"Count"), nullptr);
    EXPECT_EQ(table->find(u"NoSuchMember"), nullptr);
    // Another type has a table of its own.
    const MemberTable* files = cache.tableOf(TypeInfoOf(L"Scripting.FileSystemObject").get());
    ASSERT_NE(files, nullptr);
    // `table` can still be compared and used after another type is added, as the cache holds each
    // table through a unique_ptr and growing a bucket does not move it.
    EXPECT_NE(files, table);
    EXPECT_NE(files->find(u"FolderExists"), nullptr);
    EXPECT_EQ(files->find(u"_NewEnum"), nullptr);
}

// A type info that answers as a real one but belongs to no type library, as the global objects
// of Wine's script engines do (their GetContainingTypeLib answers E_NOTIMPL).
class UnlistedTypeInfo : public ITypeInfo {
public:
    // `inner` is borrowed without a reference, so the caller's pointer to it must outlive this
    // object.
    explicit UnlistedTypeInfo(ITypeInfo* inner) : inner_(inner) {}

    // Answers for itself and does not forward: a request for ITypeInfo2, say, is refused, so no
    // caller gets past this object to the inner type info and its type library.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ITypeInfo)) {
            *out = static_cast<ITypeInfo*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The count is kept but nothing is deleted when it falls, as the object is a local variable.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the test's stack
    // The one answer about the type that differs from the inner type info's. The outputs are
    // cleared so that a caller who looks at them despite the failure finds no library.
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** library, UINT* index) override {
        if (library != nullptr) *library = nullptr;
        if (index != nullptr) *index = 0;
        return E_NOTIMPL;
    }
    // Forwarded, so the GUID in the attributes is the real type's: exactly the key under which the
    // cache may already hold a table.
    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** a) override { return inner_->GetTypeAttr(a); }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** c) override { return inner_->GetTypeComp(c); }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT i, FUNCDESC** f) override { return inner_->GetFuncDesc(i, f); }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT i, VARDESC** v) override { return inner_->GetVarDesc(i, v); }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
        return inner_->GetNames(id, names, max, count);
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT i, HREFTYPE* r) override {
        return inner_->GetRefTypeOfImplType(i, r);
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT i, INT* f) override { return inner_->GetImplTypeFlags(i, f); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
        return inner_->GetIDsOfNames(names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID object, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* error) override {
        return inner_->Invoke(object, id, flags, params, result, exception, error);
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                                               BSTR* file) override {
        return inner_->GetDocumentation(id, name, doc, context, file);
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name, WORD* ordinal) override {
        return inner_->GetDllEntry(id, kind, dll, name, ordinal);
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE r, ITypeInfo** t) override { return inner_->GetRefTypeInfo(r, t); }
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID id, INVOKEKIND kind, PVOID* p) override {
        return inner_->AddressOfMember(id, kind, p);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, PVOID* object) override {
        return inner_->CreateInstance(outer, iid, object);
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID id, BSTR* mops) override { return inner_->GetMops(id, mops); }
    // The structures were allocated by the inner type info, so they have to go back to it to be
    // freed.
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* a) override { inner_->ReleaseTypeAttr(a); }
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* f) override { inner_->ReleaseFuncDesc(f); }
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* v) override { inner_->ReleaseVarDesc(v); }

private:
    ITypeInfo* inner_;
    ULONG references_ = 1;
};

TEST_F(TypeInfoCacheTest, ATypeOutsideATypeLibraryIsNeverCachedThoughItsGuidIs) {
    const ComPtr<ITypeInfo> dictionary = TypeInfoOf(L"Scripting.Dictionary");
    ASSERT_TRUE(dictionary);
    TypeInfoCache cache;
    ASSERT_NE(cache.tableOf(dictionary.get()), nullptr);
    // The same GUID from outside a type library finds nothing, cached or not: its members may be others.
    UnlistedTypeInfo unlisted(dictionary.get());
    // A table for this GUID is already cached at this point, so a lookup by GUID alone would
    // return it. Null shows that belonging to a type library is a condition of its own, and the
    // second call that the first left nothing behind.
    EXPECT_EQ(cache.tableOf(&unlisted), nullptr);
    EXPECT_EQ(cache.tableOf(&unlisted), nullptr);
    // Read afresh, its members are there.
    const MemberTable table = MemberTable::Of(&unlisted);
    // MemberTable::Of has no such condition: it reads the functions through the forwarding methods
    // and needs no containing library.
    ASSERT_NE(table.find(u"exists"), nullptr);
    EXPECT_GE(table.find(u"exists")->callIndex, 0);
}

} // namespace
} // namespace lumox
