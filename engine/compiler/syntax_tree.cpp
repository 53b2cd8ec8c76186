/*
 * Measures node lists by following next until null; a null list gives 0.
 */
#include "engine/compiler/syntax_tree.h"

namespace lumox::compiler {

int ListLength(const Node* list) {
    int length = 0;
    for (; list != nullptr; list = list->next) {
        ++length;
    }
    return length;
}

} // namespace lumox::compiler
