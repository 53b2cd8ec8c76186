/*
 * Writes a syntax tree as bracketed text, with the operator or statement word first and the parts
 * after it, so that trees can be compared as strings. Print handles one node and calls itself
 * through the helpers Items, List and Declarators, which append to the same buffer. Items shows a
 * missing part as a dash, while List shows an empty list as nothing. Stored counts are compared
 * with the real list lengths on the way, and DumpProgram joins the dumps of a whole script,
 * functions first.
 */
#include "engine/compiler/tree_printer.h"

#include "engine/compiler/lexer.h"
#include "engine/compiler/token.h"

#include <cstdio>

namespace lumox::compiler {
namespace {

class TreePrinter {
public:
    // Moves the buffer out, so it has to be the last call on a printer.
    std::string Take() { return std::move(out_); }

    // A case either writes a complete text and returns, or calls Open and breaks to the shared
    // closing bracket at the end. Mixing the two, such as a break after a plain name, would leave
    // the brackets unbalanced.
    void Print(const Node* node) {
        if (node == nullptr) {
            out_ += '-';
            return;
        }
        switch (node->kind) {
        case NodeKind::Comma: case NodeKind::Logical: case NodeKind::Bitwise: case NodeKind::Equality:
        case NodeKind::Relational: case NodeKind::Shift: case NodeKind::Multiplicative: case NodeKind::Additive: {
            const auto& binary = node->As<BinaryNode>();
            // The operator tells apart what the node kind groups together, such as `+` and `-`.
            // Grouping is visible from the brackets: `return a, b` gives `(return (, a b))`.
            Open(TokenKindName(binary.op));
            Items({binary.left, binary.right});
            break;
        }
        case NodeKind::Assignment: {
            const auto& assignment = node->As<AssignmentNode>();
            Open(TokenKindName(assignment.op));
            Items({assignment.target, assignment.value});
            break;
        }
        case NodeKind::Conditional: {
            const auto& conditional = node->As<ConditionalNode>();
            Open("?");
            Items({conditional.condition, conditional.then, conditional.otherwise});
            break;
        }
        case NodeKind::This: out_ += "this"; return;
        case NodeKind::Null: out_ += "null"; return;
        case NodeKind::True: out_ += "true"; return;
        case NodeKind::False: out_ += "false"; return;
        case NodeKind::Undefined: out_ += "undefined"; return;
        case NodeKind::Identifier: out_ += node->As<IdentifierNode>().name; return;
        case NodeKind::Number: {
            char text[40];
            // 17 significant digits are enough to tell any two doubles apart. The longest result
            // has 24 characters, which with the label, the bracket and the final zero makes 34 of
            // the 40 bytes. The label keeps the double 1, `(number 1)`, distinct from the integer
            // `1`.
            std::snprintf(text, sizeof text, "(number %.17g)", node->As<NumberNode>().value);
            out_ += text;
            return;
        }
        case NodeKind::Integer: out_ += std::to_string(node->As<IntegerNode>().value); return;
        // The quotes keep the string \"x\" distinct from an identifier x, which is printed bare.
        case NodeKind::String: Quoted(node->As<StringNode>().text); return;
        case NodeKind::Call: case NodeKind::New: {
            const auto& call = node->As<CallNode>();
            Open(node->kind == NodeKind::Call ? "call" : "new");
            Items({call.callee});
            // The arguments follow the callee without brackets of their own, so `f(k)` gives
            // `(call f k)` and the first item is the callee.
            List(call.arguments, call.argumentCount);
            break;
        }
        case NodeKind::Member: {
            const auto& member = node->As<MemberNode>();
            Open(".");
            Items({member.object});
            out_ += ' ' + member.name;
            break;
        }
        case NodeKind::Index: {
            const auto& index = node->As<IndexNode>();
            Open("[]");
            Items({index.object, index.index});
            break;
        }
        case NodeKind::Postfix: case NodeKind::Unary: {
            const auto& unary = node->As<UnaryNode>();
            // The prefix separates the two positions of one operator: `i++` gives `(post++ i)` and
            // `++i` gives `(++ i)`.
            Open((node->kind == NodeKind::Postfix ? "post" : "") + TokenKindName(unary.op));
            Items({unary.operand});
            break;
        }
        case NodeKind::RegExp: {
            const auto& regexp = node->As<RegExpNode>();
            Open("regexp");
            out_ += ' ';
            Quoted(regexp.body);
            // Flags come out in the fixed order g, i, m, whatever order the script used, and
            // without flags nothing follows the body.
            if (regexp.flags != 0) {
                out_ += ' ';
                if (regexp.flags & kRegExpGlobal) out_ += 'g';
                if (regexp.flags & kRegExpIgnoreCase) out_ += 'i';
                if (regexp.flags & kRegExpMultiline) out_ += 'm';
            }
            break;
        }
        case NodeKind::ArrayLiteral: {
            const auto& array = node->As<ArrayLiteralNode>();
            Open("array");
            List(array.elements, array.elementCount);
            break;
        }
        case NodeKind::ObjectLiteral: {
            const auto& object = node->As<ObjectLiteralNode>();
            Open("object");
            int count = 0;
            // Counts by hand because each property needs brackets around its key and value, which
            // List does not write: `{a:1}` gives `(object (a 1))`.
            for (const Node* p = object.properties; p != nullptr; p = p->next, ++count) {
                const auto& property = p->As<PropertyNode>();
                out_ += " (";
                // The key is printed by its kind, so the integer key 1, the string key \"1\" and a
                // plain name stay distinguishable.
                if (property.keyKind == tok::Integer) {
                    out_ += std::to_string(property.keyInteger);
                } else if (property.keyKind == tok::String) {
                    Quoted(property.keyText);
                } else {
                    out_ += property.keyText;
                }
                Items({property.value});
                out_ += ')';
            }
            CheckCount(count, object.propertyCount);
            break;
        }
        case NodeKind::Block:
            Open("block");
            List(node->As<BlockNode>().statements);
            break;
        case NodeKind::NestedFunction: {
            const auto& nested = node->As<NestedFunctionNode>();
            Open("nested-function");
            // Prints names and no body; DumpProgram prints the function itself from the tree's
            // function list. A function h inside g gives, for example, `(nested-function g @F_2
            // h)`.
            out_ += ' ' + nested.enclosingName + ' ' + nested.internalName + ' ' + OrDash(nested.declaredName);
            break;
        }
        case NodeKind::Var: {
            const auto& var = node->As<VarNode>();
            Open(var.global ? "var global" : "var");
            Declarators(var.declarators, var.declaratorCount);
            break;
        }
        case NodeKind::Empty: out_ += "empty"; return;
        case NodeKind::ExpressionStatement:
            Open("expr");
            Items({node->As<ExpressionStatementNode>().expression});
            break;
        case NodeKind::If: {
            const auto& statement = node->As<IfNode>();
            Open("if");
            Items({statement.condition, statement.then});
            // A missing else is left out instead of shown as a dash, so an if has two or three
            // items.
            if (statement.otherwise != nullptr) {
                Items({statement.otherwise});
            }
            break;
        }
        case NodeKind::While: case NodeKind::DoWhile: {
            const auto& loop = node->As<LoopNode>();
            if (node->kind == NodeKind::While) {
                Open("while");
                Items({loop.condition, loop.body});
            } else {
                Open("do");
                // Body and condition are swapped against while, following the order in the script:
                // `do a; while (b);` gives `(do (expr a) b)`.
                Items({loop.body, loop.condition});
            }
            break;
        }
        case NodeKind::For: {
            const auto& loop = node->As<ForNode>();
            Open("for");
            // Declarators take precedence over an initialiser expression. Without either, Items
            // writes a dash, and so it does for a missing condition or update, which keeps the
            // body in fourth place.
            if (loop.declarators != nullptr) {
                out_ += " (var";
                Declarators(loop.declarators, loop.declaratorCount);
                out_ += ')';
            } else {
                Items({loop.initialiser});
            }
            Items({loop.condition, loop.update, loop.body});
            break;
        }
        case NodeKind::ForIn: {
            const auto& loop = node->As<ForInNode>();
            Open("for-in");
            if (loop.declarator != nullptr) {
                out_ += " (var";
                // The count 1 makes Declarators print this declarator alone, with its initialiser
                // if it has one: `(var (k 0))`.
                Declarators(loop.declarator, 1);
                out_ += ')';
            } else {
                Items({loop.target});
            }
            Items({loop.object, loop.body});
            break;
        }
        case NodeKind::Continue: case NodeKind::Break: {
            const auto& jump = node->As<JumpNode>();
            Open(node->kind == NodeKind::Continue ? "continue" : "break");
            if (!jump.label.empty()) {
                out_ += ' ' + jump.label;
            }
            break;
        }
        case NodeKind::Return: case NodeKind::Throw: {
            const auto& statement = node->As<ValueStatementNode>();
            Open(node->kind == NodeKind::Return ? "return" : "throw");
            // Without the test a plain `return` would print as `(return -)`.
            if (statement.value != nullptr) {
                Items({statement.value});
            }
            break;
        }
        case NodeKind::With: {
            const auto& with = node->As<WithNode>();
            Open("with");
            Items({with.object, with.body});
            break;
        }
        case NodeKind::Try: {
            const auto& statement = node->As<TryNode>();
            Open("try");
            Items({statement.body});
            for (const Node* c = statement.catches; c != nullptr; c = c->next) {
                const auto& clause = c->As<CatchClauseNode>();
                out_ += " (catch " + clause.variable;
                // The guard is marked with `if`, so it cannot be mistaken for the body that
                // follows: `(catch e if (== e 2) (block))`.
                if (clause.guard != nullptr) {
                    out_ += " if";
                    Items({clause.guard});
                }
                Items({clause.body});
                out_ += ')';
            }
            if (statement.finallyBody != nullptr) {
                out_ += " (finally";
                Items({statement.finallyBody});
                out_ += ')';
            }
            break;
        }
        case NodeKind::Switch: {
            const auto& statement = node->As<SwitchNode>();
            Open("switch");
            Items({statement.discriminant});
            for (const Node* c = statement.clauses; c != nullptr; c = c->next) {
                const auto& clause = c->As<CaseClauseNode>();
                // A clause without a test is the default one. It keeps its place among the cases,
                // because the order decides what falls through to what.
                if (clause.test != nullptr) {
                    out_ += " (case";
                    Items({clause.test});
                } else {
                    out_ += " (default";
                }
                List(clause.statements);
                out_ += ')';
            }
            break;
        }
        case NodeKind::Labelled: {
            const auto& labelled = node->As<LabelledNode>();
            Open("label");
            out_ += ' ' + labelled.label;
            Items({labelled.statement});
            break;
        }
        case NodeKind::Function: {
            const auto& function = node->As<FunctionNode>();
            Open("function");
            out_ += ' ' + function.internalName + ' ' + OrDash(function.declaredName) + " (";
            for (const Node* p = function.parameters; p != nullptr; p = p->next) {
                // Separators are written by hand because List would put a space before the first
                // parameter, giving `( a b)` instead of `(a b)`.
                out_ += p == function.parameters ? "" : " ";
                Print(p);
            }
            out_ += ')';
            CheckCount(ListLength(function.parameters), function.parameterCount);
            if (function.usesArguments) {
                out_ += " arguments";
            }
            // The body is a plain list of statements, not a block node, so they follow the
            // parameters directly: `(function f f (a) (expr a))`.
            List(function.body);
            break;
        }
        case NodeKind::DllImport: {
            const auto& import = node->As<DllImportNode>();
            Open("dllimport");
            Items({import.dll});
            out_ += ' ' + import.functionName + ' ' + OrDash(import.alias) + ' ' + import.callType;
            Items({import.returnType});
            List(import.argumentTypes, import.argumentCount);
            break;
        }
        case NodeKind::Declarator:
            Declarators(node, 1);
            // Returns because Declarators closes what it opens; the shared bracket below would
            // have no partner.
            return;
        default:
            // Opens a bracket that the shared line below closes. A node kind added without a case
            // here shows up with its number instead of vanishing from the dump.
            out_ += "(unknown-node " + std::to_string(static_cast<int>(node->kind));
            break;
        }
        out_ += ')';
    }

private:
    // Leaves the bracket open; the end of Print closes it.
    void Open(const std::string& head) { out_ += '(' + head; }

    // Null entries become dashes, so parts that should vanish when absent must be tested by the
    // caller first.
    void Items(std::initializer_list<const Node*> nodes) {
        for (const Node* node : nodes) {
            out_ += ' ';
            Print(node);
        }
    }

    // Follows the next links, so it must be given the head of the list. The default of -1 means
    // that there is no stored count to compare.
    void List(const Node* list, int expectedCount = -1) {
        int count = 0;
        for (; list != nullptr; list = list->next, ++count) {
            out_ += ' ';
            Print(list);
        }
        if (expectedCount >= 0) {
            CheckCount(count, expectedCount);
        }
    }

    // A count field that disagrees with its list shows in the dump, so tests catch it.
    void CheckCount(int actual, int recorded) {
        if (actual != recorded) {
            // With three items and a stored count of 2 this adds ` !count=2`; equal numbers add
            // nothing.
            out_ += " !count=" + std::to_string(recorded);
        }
    }

    void Declarators(const Node* list, int expectedCount) {
        int count = 0;
        for (; list != nullptr; list = list->next, ++count) {
            const auto& declarator = list->As<DeclaratorNode>();
            if (declarator.initialiser == nullptr) {
                // A name without an initialiser stands bare and one with it gets brackets: `var a,
                // b = 1` gives `a (b 1)`.
                out_ += ' ' + declarator.name;
            } else {
                out_ += " (" + declarator.name;
                Items({declarator.initialiser});
                out_ += ')';
            }
            // A count of 1 stops after the first declarator, whatever its next points to.
            if (expectedCount == 1) {
                break;
            }
        }
        if (expectedCount != 1) {
            CheckCount(count, expectedCount);
        }
    }

    void Quoted(const std::string& text) {
        out_ += '"';
        // The loop variable must be unsigned: as a negative char, a byte such as 0x80 would be
        // widened with its sign and print as `\\xFFFFFF80` instead of `\\x80`.
        for (unsigned char c : text) {
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c == '\n') {
                out_ += "\\n";
            } else if (c == '\t') {
                out_ += "\\t";
            } else if (c < 0x20 || c >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out_ += escaped;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
    }

    // The dash fills the place of an empty name, so the fields after it do not shift: an unnamed
    // function prints as `(function @F_0 - ())`.
    static std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

    std::string out_;
};

} // namespace

// Uses a new printer per call, so nothing carries over between dumps. A null node gives `-`.
std::string DumpNode(const Node* node) {
    TreePrinter printer;
    printer.Print(node);
    return printer.Take();
}

// For `x = function () {};` the result is `(function @F_0 - ())` and then `(expr (= x @F_0))`, so
// a name is defined before the statement that uses it. Each entry ends in a line break, and an
// empty tree gives an empty string.
std::string DumpProgram(const SyntaxTree& tree) {
    std::string out;
    for (const FunctionNode* function : tree.functions) {
        out += DumpNode(function) + "\n";
    }
    for (const Node* statement : tree.main) {
        out += DumpNode(statement) + "\n";
    }
    return out;
}

} // namespace lumox::compiler
