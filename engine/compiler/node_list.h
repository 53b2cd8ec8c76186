// Builds a `next`-linked list in source order.
#pragma once

#include "engine/compiler/syntax_tree.h"

namespace lumox::compiler {

class NodeListBuilder {
public:
    void Append(Node* node) {
        if (tail_ == nullptr) {
            head_ = node;
        } else {
            tail_->next = node;
        }
        tail_ = node;
        ++count_;
    }
    Node* head() const { return head_; }
    int count() const { return count_; }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};

// Links node in front of list (the argument, element and property lists are last first).
inline Node* Prepend(Node* list, Node* node) {
    node->next = list;
    return node;
}

} // namespace lumox::compiler
