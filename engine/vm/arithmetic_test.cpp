// The arithmetic, shift, equality and relational rules, each case a two-operand program.
#include "engine/strings/string_record.h"
#include "engine/vm/vm_test_support.h"

#include <cmath>
#include <limits>
#include <variant>

namespace lumox {
namespace {

using Operand = std::variant<std::int64_t, double, std::u16string_view, std::nullptr_t>;
// Carries no data, and no alternative of Operand holds it.
struct Undef {};

// Emits the one push that fits the operand's alternative. The chain tests integer, double and
// string in turn, so a nullptr operand is what reaches the last branch and becomes a null push.
void PushOperand(CodeBuilder& b, const Operand& operand) {
    if (const auto* i = std::get_if<std::int64_t>(&operand)) b.pushInteger(*i);
    else if (const auto* d = std::get_if<double>(&operand)) {
        // A NaN is loaded from the constant pool entry made by addNaN. It has to be picked out
        // with isnan, because NaN compares unequal even to itself.
        if (std::isnan(*d)) b.pushConstant(b.writer().addNaN());
        else b.pushDouble(*d);
    } else if (const auto* s = std::get_if<std::u16string_view>(&operand)) b.pushString(*s);
    else b.op(OP_PUSHNULL);
}

class ArithmeticTest : public testing::VmTest {
protected:
    // Runs left op right as a whole program and returns its answer. The left operand is pushed
    // first, so the right one is on top when op executes; swapping the pushes would turn 5 / 2
    // into 2 / 5.
    Value Evaluate(const Operand& left, Opcode op, const Operand& right) {
        CodeBuilder b;
        b.function(".main");
        PushOperand(b, left);
        PushOperand(b, right);
        b.op(op);
        // A non-void function can't use the ASSERT macros, so a failed run is recorded here with
        // the engine's error text and the result is still read.
        EXPECT_EQ(Run(b), 1) << Error();
        return Result();
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST_F(ArithmeticTest, IntegerAndDoubleResults) {
    struct Case {
        Operand left;
        Opcode op;
        Operand right;
        ValueTag tag;
        // Integer expectations are held as doubles too, so each must be exactly representable: the
        // minimum, -2^63, is, while the maximum, 2^63 - 1, would round up.
        double expected;  // the integer or double value
    };
    // Division answers a double even when it is exact, and a remainder takes the sign of the
    // dividend. A shift count isn't cut to six bits: 1 shifted left by 64 gives 0. It does wrap at
    // 256, so 319 acts as 63 and sets only the sign bit. Shifting -8 right by 64 leaves the sign
    // fill -1, while the unsigned shift by 60 keeps the top four one bits, 15. Bit operations
    // truncate doubles first: 5.9 | 8 is 5 | 8, which is 13.
    const Case cases[] = {
        {std::int64_t{5}, OP_DIV, std::int64_t{2}, TAG_DOUBLE, 2.5},
        {std::int64_t{4}, OP_DIV, std::int64_t{2}, TAG_DOUBLE, 2.0},
        {std::int64_t{5}, OP_MOD, std::int64_t{2}, TAG_INTEGER, 1},
        {std::int64_t{-5}, OP_MOD, std::int64_t{2}, TAG_INTEGER, -1},
        {5.5, OP_MOD, std::int64_t{2}, TAG_DOUBLE, 1.5},
        {std::int64_t{1}, OP_DIV, std::int64_t{0}, TAG_DOUBLE, kInf},
        {std::int64_t{-1}, OP_DIV, 0.0, TAG_DOUBLE, -kInf},
        {kInf, OP_DIV, std::int64_t{0}, TAG_DOUBLE, kInf},
        {std::int64_t{7}, OP_MOD, kInf, TAG_INTEGER, 7},
        {std::int64_t{1}, OP_SHL, std::int64_t{64}, TAG_INTEGER, 0},
        {std::int64_t{1}, OP_SHL, std::int64_t{63 + 256}, TAG_INTEGER, static_cast<double>(kMin)},
        {std::int64_t{-8}, OP_SHR, std::int64_t{1}, TAG_INTEGER, -4},
        {std::int64_t{-8}, OP_SHR, std::int64_t{64}, TAG_INTEGER, -1},
        {std::int64_t{-8}, OP_USHR, std::int64_t{60}, TAG_INTEGER, 15},
        {std::int64_t{-8}, OP_USHR, std::int64_t{64}, TAG_INTEGER, 0},
        {std::int64_t{2147483647}, OP_ADD, std::int64_t{1}, TAG_INTEGER, 2147483648.0},
        {std::int64_t{3}, OP_MUL, 0.5, TAG_DOUBLE, 1.5},
        {std::u16string_view(u"12"), OP_SUB, std::int64_t{2}, TAG_INTEGER, 10},
        {nullptr, OP_ADD, std::int64_t{2}, TAG_INTEGER, 2},
        {std::int64_t{6}, OP_AND, std::int64_t{3}, TAG_INTEGER, 2},
        {5.9, OP_OR, std::int64_t{8}, TAG_INTEGER, 13},
    };
    for (const Case& c : cases) {
        const Value v = Evaluate(c.left, c.op, c.right);
        SCOPED_TRACE(std::string(InfoOf(c.op).name));
        // The tag decides which member of the value may be read, so a wrong tag ends the test
        // before the comparison below.
        ASSERT_EQ(v.tag, c.tag);
        if (c.tag == TAG_INTEGER) EXPECT_EQ(static_cast<double>(v.as.integer), c.expected);
        else EXPECT_EQ(v.as.real, c.expected);
    }
}

// Integer results wrap modulo 2^64: doubling the maximum gives 2^64 - 2, which reads as -2.
TEST_F(ArithmeticTest, SixtyFourBitWrapAround) {
    EXPECT_EQ(Evaluate(kMax, OP_ADD, std::int64_t{1}).as.integer, kMin);
    EXPECT_EQ(Evaluate(kMin, OP_SUB, std::int64_t{1}).as.integer, kMax);
    EXPECT_EQ(Evaluate(kMax, OP_MUL, std::int64_t{2}).as.integer, -2);
    // The quotient of this pair, 2^63, doesn't fit in 64 bits and the plain C++ operation is
    // undefined, so the instruction has to produce 0 without relying on it.
    EXPECT_EQ(Evaluate(kMin, OP_MOD, std::int64_t{-1}).as.integer, 0);
}

TEST_F(ArithmeticTest, NotANumberResultsAreTheNaNTag) {
    // Each case must answer the separate NaN tag, not a double that holds a NaN. A remainder by
    // integer zero belongs here, and so does a product with text that isn't a number.
    const struct { Operand left; Opcode op; Operand right; } cases[] = {
        {std::int64_t{0}, OP_DIV, std::int64_t{0}}, {kInf, OP_DIV, kInf},          {std::int64_t{5}, OP_MOD, std::int64_t{0}},
        {kInf, OP_MOD, std::int64_t{2}},            {std::int64_t{0}, OP_MUL, kInf}, {kNaN, OP_ADD, std::int64_t{1}},
        {std::u16string_view(u"abc"), OP_MUL, std::int64_t{2}},
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.left, c.op, c.right).tag, TAG_NAN) << InfoOf(c.op).name;
}

TEST_F(ArithmeticTest, AddConcatenatesWhenEitherSideIsAString) {
    const Value v = Evaluate(std::u16string_view(u"a"), OP_ADD, std::int64_t{1});
    ASSERT_EQ(v.tag, TAG_STRING);
    EXPECT_EQ(StringToAnsi(v), "a1");
    // Next to a string, null is spelled "undefined", even if that string is empty; next to a
    // number it counts as 0, as the table of numeric results shows.
    EXPECT_EQ(StringToAnsi(Evaluate(nullptr, OP_ADD, std::u16string_view(u""))), "undefined");
}

TEST_F(ArithmeticTest, EqualityAndRelationalResults) {
    // A string meets a number as a number: "10" < 9 is false, though as text "10" would sort
    // before "9". The kMax pair proves that integers are compared as integers, since both sides
    // round to 2^63 as doubles. Strict equality still accepts 1 and 1.0, whose tags differ.
    const struct { Operand left; Opcode op; Operand right; bool expected; } cases[] = {
        {std::u16string_view(u"2"), OP_EQ, std::int64_t{2}, true},
        {std::u16string_view(u"2"), OP_SEQ, std::int64_t{2}, false},
        {kNaN, OP_EQ, kNaN, false},
        {kNaN, OP_NE, kNaN, true},
        {std::int64_t{1}, OP_EQ, 1.0, true},
        {std::int64_t{1}, OP_SEQ, 1.0, true},
        {std::u16string_view(u"ab"), OP_SEQ, std::u16string_view(u"ab"), true},
        {std::u16string_view(u"ab"), OP_LT, std::u16string_view(u"b"), true},
        {std::u16string_view(u"ab"), OP_LT, std::u16string_view(u"a"), false},
        {std::u16string_view(u"10"), OP_LT, std::int64_t{9}, false},
        {kMax, OP_GT, kMax - 1, true},
        {std::int64_t{2}, OP_GE, 2.0, true},
        {nullptr, OP_SNE, nullptr, false},
    };
    for (const auto& c : cases) {
        const Value v = Evaluate(c.left, c.op, c.right);
        ASSERT_EQ(v.tag, TAG_BOOLEAN) << InfoOf(c.op).name;
        EXPECT_EQ(v.as.boolean != 0, c.expected) << InfoOf(c.op).name;
    }
}

// An ordering with NaN answers undefined, not false, and text that converts to NaN, like "x", does
// the same.
TEST_F(ArithmeticTest, ComparisonWithNaNIsUndefined) {
    EXPECT_EQ(Evaluate(kNaN, OP_LT, std::int64_t{1}).tag, TAG_UNDEFINED);
    EXPECT_EQ(Evaluate(std::u16string_view(u"x"), OP_GE, std::int64_t{1}).tag, TAG_UNDEFINED);
}

// Built by hand because Operand has no alternative for undefined.
TEST_F(ArithmeticTest, NullEqualsUndefinedLoosely) {
    CodeBuilder b;
    b.function(".main").op(OP_PUSHNULL).op(OP_PUSHUNDEF).op(OP_EQ);
    ASSERT_EQ(Run(b), 1);
    EXPECT_EQ(Result().as.boolean, 1u);
}

} // namespace
} // namespace lumox
