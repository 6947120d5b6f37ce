// The expression evaluator: operator ordering and its quirks, every operator and function, the
// parse messages, the value limit, conditionals, the program buffer, the lock and bad input.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "vars/expression.h"
#include "vars/variable_store.h"

namespace oc {
namespace {

// Kept as a double; the loops convert each expected value to float before comparing.
constexpr double kPi = std::numbers::pi;

// Stands in for the variable store: a few named values; records every name read.
struct FakeVariables {
    // Names not in the map read as 0. "sinx" and "log10" look like functions and "COORDS:2" holds
    // a colon, so the cases show that whole names are taken as variables.
    std::map<std::string, float> values{
        {"X", 3.0f}, {"A", 1.0f}, {"B", 2.0f}, {"C", 3.0f}, {"D", 4.0f}, {"E", 5.0f}, {"F", 6.0f},
        {"G", 7.0f}, {"H", 8.0f}, {"I", 9.0f}, {"sinx", 5.0f}, {"log10", 7.0f}, {"COORDS:2", 11.0f}};
    // Every call appends, repeats included, so a test can check which variables an evaluation read
    // and in what order.
    std::vector<std::string> reads;

    VariableReader reader() {
        return [this](const char* name) {
            reads.emplace_back(name);
            const auto found = values.find(name);
            return found == values.end() ? 0.0f : found->second;
        };
    }
};

class ExpressionTest : public ::testing::Test {
protected:
    bool evaluate(const std::string& text) { return evaluator.evaluate(text.c_str(), variables.reader(), &value); }

    SimpleExpression evaluator;
    FakeVariables variables;
    // Set to -123 so that a result that is never written stays visible; the failure cases expect
    // it overwritten with 0.
    float value = -123.0f;
};

struct ValueCase {
    const char* text;
    double expected;
};

TEST_F(ExpressionTest, OrdersOperatorsWithTheirQuirks) {
    // Traced: "1 == 1 * 5" is (1 == 1) * 5, so 5. "0 ? 1 : 2 + 10" is (0 ? 1 : 2) + 10, so 12. "1
    // << 2 + 1" is 1 << 3, so 8. "abs -3" shows a function taking the next operand without
    // parentheses.
    const ValueCase cases[] = {
        {"2 + 3 * 4", 14},  {"(2 + 3) * 4", 20}, {"1 << 2 + 1", 8},     {"1 + 2 << 1", 6},
        {"10 - 4 - 3", 3},  {"2 - 3 + 4", 3},    {"24 / 4 / 3", 2},     {"-2 * 3", -6},
        {"2 * -3", -6},     {"- -2", 2},         {"+X", 3},             {"-X % 2", -1},
        // Comparisons, bitwise and logical operators take no precedence over arithmetic after them.
        {"X == 2 + 1", 1},  {"X == (2 + 1)", 1}, {"X + 1 == 4", 1},     {"1 == 1 * 5", 5},
        {"2 * 3 == 6", 1},  {"6 & 3 + 1", 3},    {"0 || 1 + 1", 2},     {"0 ? 1 : 2 + 10", 12},
        // ',' ends an argument, so the arithmetic before it belongs to that argument.
        {"pow(1 + 2, 3)", 27}, {"pow(2, 1 + 1) * 2", 8}, {"abs -3", 3},
        // Left to right a long sum never holds more than two values; eight nested ones fit.
        {"A + B + C + D + E + F + G + H + I", 45},
        {"A + (B + (C + (D + (E + (F + (G + H))))))", 36},
    };
    for (const ValueCase& c : cases) {
        EXPECT_TRUE(evaluate(c.text)) << c.text << ": " << evaluator.errorText();
        EXPECT_FLOAT_EQ(value, static_cast<float>(c.expected)) << c.text;
    }
}

TEST_F(ExpressionTest, ComputesEveryOperatorAndFunction) {
    // Traced: "%" truncates, so 7.9 % 3.9 is 7 % 3 = 1, and 7 % 0 gives 0 without failing. "&" and
    // shift counts round half to even: 2.5 & 3 is 2, 3.5 & 7 is 4, 1 << 3.5 is 16, while a shifted
    // 5.9 drops to 5. -8 >> 1 shifts in zeros. floor truncates and ceil truncates then adds one,
    // so ceil(-1.5) is 0. round goes half to even.
    const ValueCase cases[] = {
        {"7 % 0", 0},          {"-7 % 3", -1},         {"7 % -3", 1},          {"7.9 % 3.9", 1},
        {"1 << 31", -2147483648.0}, {"-8 >> 1", 2147483644.0}, {"5.9 << 1", 10}, {"1 << 2.5", 4},
        {"1 << 3.5", 16},      {"1 << 32", 0},         {"1 << -1", 0},         {"6 & 3", 2},
        {"6 | 3", 7},          {"6 ^ 3", 5},           {"2.5 & 3", 2},         {"3.5 & 7", 4},
        {"-1 & 255", 255},     {"1 < 2", 1},           {"2 <= 2", 1},          {"3 > 4", 0},
        {"4 >= 5", 0},         {"2 != 2", 0},          {"2 <> 3", 1},          {"2 == 2", 1},
        {"2 && 0", 0},         {"2 && -3", 1},         {"0 || 0", 0},          {"0 || 0.5", 1},
        {"!0", 1},             {"!X", 0},              {"!-0", 0},             {"!!X", 1},
        {"floor(-1.5)", -1},   {"floor(2.7)", 2},      {"ceil(2)", 3},         {"ceil(-1.5)", 0},
        {"round(2.5)", 2},     {"round(3.5)", 4},      {"round(-2.5)", -2},    {"round(2.4)", 2},
        {"pow(2,3)", 8},       {"pow(2, -1)", 0.5},    {"sin(pow(2,3))", std::sin(8.0)},
        {"abs(-2.5)", 2.5},    {"sqrt(16)", 4},        {"exp(0)", 1},          {"ln(exp(2))", 2},
        {"log(1000)", 3},      {"log2(8)", 3},         {"cos(0)", 1},          {"tan(0)", 0},
        {"asin(1)", kPi / 2},  {"acos(1)", 0},         {"atan(1)", kPi / 4},   {"pi", kPi},
        {"2 * PI", 2 * kPi},   {"Sin(Pi / 2)", 1},     {"sinx", 5},            {"log10", 7},
        {"COORDS:2 + 1", 12},  {"\t2\n+\r3", 5},       {"2\xA0+ 3", 5},        {"X * X", 9},
        // Literals are 32-bit floats, intermediate results doubles.
        {"16777217 - 16777216", 0}, {"16777216 + 1 - 16777216", 1},
        // Integer operators saturate at the 32-bit limits.
        {"1e10 % 7", 1},       {"-1e10 >> 31", 1},
    };
    // Saturation traced: 1e10 becomes 2147483647, and 2147483647 % 7 is 1. -1e10 becomes
    // -2147483648, whose bits shifted right by 31 leave 1. 16777217 has no exact float, so that
    // literal reads as 16777216.
    for (const ValueCase& c : cases) {
        EXPECT_TRUE(evaluate(c.text)) << c.text << ": " << evaluator.errorText();
        EXPECT_FLOAT_EQ(value, static_cast<float>(c.expected)) << c.text;
    }
}

// Division stays floating point, so a zero divisor gives an infinity or NaN and the call still
// succeeds, unlike "%", which gives 0.
TEST_F(ExpressionTest, DivisionByZeroIsNotAnError) {
    ASSERT_TRUE(evaluate("7 / 0"));
    EXPECT_EQ(value, INFINITY);
    ASSERT_TRUE(evaluate("-7 / 0"));
    EXPECT_EQ(value, -INFINITY);
    ASSERT_TRUE(evaluate("0 / 0"));
    EXPECT_TRUE(std::isnan(value));
}

// The `reads` list shows that the branch not taken is never read, and that -0.0 counts as false
// like 0. In "(COND ? A : B) ? C : D" with COND at 0, B gives 2, which is true, so the result is
// C.
TEST_F(ExpressionTest, ConditionalEvaluatesOnlyTheChosenBranch) {
    struct Case {
        float condition;
        const char* text;
        std::vector<std::string> reads;
        float expected;
    };
    const Case cases[] = {
        {1.0f, "COND ? A : B", {"COND", "A"}, 1.0f},
        {0.0f, "COND ? A : B", {"COND", "B"}, 2.0f},
        {-0.0f, "COND ? A : B", {"COND", "B"}, 2.0f},
        {1.0f, "COND ? (COND ? C : D) : E", {"COND", "COND", "C"}, 3.0f},
        {0.0f, "(COND ? A : B) ? C : D", {"COND", "B", "C"}, 3.0f},
        {5.0f, "COND > 2 ? ((A + B) * C) : D", {"COND", "A", "B", "C"}, 9.0f},
    };
    for (const Case& c : cases) {
        // COND lives in the fake's map, so each case changes what the reader returns. Clearing
        // `reads` keeps only this evaluation's names.
        variables.values["COND"] = c.condition;
        variables.reads.clear();
        EXPECT_TRUE(evaluate(c.text)) << c.text << ": " << evaluator.errorText();
        EXPECT_FLOAT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(variables.reads, c.reads) << c.text;
    }
}

// Positions in the messages count from 1: in "1 = 1" the '=' is the third character. "pi" is a
// constant, so a "(" after it lacks an operator. '!' is only a prefix, so "1 !2" fails the same
// way.
TEST_F(ExpressionTest, FailuresYieldZeroAndKeepTheirMessage) {
    const std::string pending = "More than 8 values pending; write the expression with fewer nested groups.";
    const std::string incomplete = "Conditional '?' without its ':' part; put each branch in parentheses.";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"pow(2)", "Incorrect Parameters for pow. Expected 2 Parameters."},
        {"SIN(1, 2)", "Incorrect Parameters for sin. Expected 1 Parameters."},
        {"pow(sin(1))", "Incorrect Parameters for pow. Expected 2 Parameters."},
        {"((1)", "Parenthesis mismatch! Missing closing parenthesis."},
        {"((1", "Parenthesis mismatch! Missing closing parenthesis."},
        {"((( 1", "Parenthesis mismatch! Missing 3 closing parenthesis."},
        {"1))", "Parenthesis mismatch! Missing 2 opening parenthesis."},
        {"1)", "Parenthesis mismatch! Missing opening parenthesis."},
        {"1) + (2", "Parenthesis mismatch! Missing opening parenthesis."},
        {"A + (B + (C + (D + (E + (F + (G + (H + I)))))))", pending},
        {"", "The expression is empty."},
        {" \t ", "The expression is empty."},
        {"1 = 1", "Unexpected character '=' at position 3."},
        {"$A", "Unexpected character '$' at position 1."},
        {"_A + 1", "Unexpected character '_' at position 1."},
        {"2 + \x01", "Unexpected character 0x01 at position 5."},
        {"2 3", "Missing operator at position 3."},
        {"2 (3)", "Missing operator at position 3."},
        {"X Y", "Missing operator at position 3."},
        {"pi(2)", "Missing operator at position 3."},
        {"1 !2", "Missing operator at position 3."},
        {"2 * / 3", "Missing operand at position 5."},
        {"()", "Missing operand at position 2."},
        {"pow(1,)", "Missing operand at position 7."},
        {"2 +", "Missing operand at the end of the expression."},
        {"1 ? 2", incomplete},
        {"X ? X + 1 : 0", incomplete},  // (X ? X) + 1: the branch needs parentheses
        {"1 : 2", "Conditional ':' without its '?'."},
        {"(1, 2)", "Values without an operator between them."},
        {"pow 2, 3", "An operator lacks its operands."},
        {std::string((1 << 20) + 1, '1'), "The expression is longer than 1048576 characters."},
    };
    for (const auto& c : cases) {
        value = -123.0f;
        EXPECT_FALSE(evaluate(c.text)) << c.text;
        EXPECT_EQ(value, 0.0f) << c.text;
        EXPECT_EQ(evaluator.errorText(), c.message) << c.text;
    }
    // A success afterwards leaves the last failure's message in place.
    ASSERT_TRUE(evaluate("1"));
    // The last case is the over-long text, so its message is the one a later success must leave in
    // place.
    EXPECT_EQ(evaluator.errorText(), cases[std::size(cases) - 1].message);
}

TEST_F(ExpressionTest, RandomStaysWithinItsRange) {
    // Traced: random(2.9) yields 0 or 1, so its bound is 2. random(-3) yields 0 to 2, random(0)
    // and random(1) yield only 0, and a large bound still stays under 32768.
    const struct {
        const char* text;
        int below;  // every draw lies in 0 ... below - 1
    } cases[] = {{"random(0)", 1}, {"random(1)", 1}, {"random(2.9)", 2}, {"random(-3)", 3}, {"random(100000)", 32768}};
    for (const auto& c : cases) {
        bool variedDraws = false;
        float first = -1.0f;
        for (int draw = 0; draw < 200; ++draw) {
            ASSERT_TRUE(evaluate(c.text)) << c.text;
            EXPECT_GE(value, 0.0f) << c.text;
            EXPECT_LT(value, static_cast<float>(c.below)) << c.text;
            EXPECT_EQ(value, std::trunc(value)) << c.text;
            if (draw == 0) first = value;
            variedDraws = variedDraws || value != first;
        }
        // Draws must differ exactly when two or more values are possible. With 200 draws from at
        // least two values, all of them being equal is very unlikely.
        EXPECT_EQ(variedDraws, c.below > 1) << c.text;
    }
}

// Traced: 100001 minus signs, an odd count, give -1. 100000 '!' on 0, an even count, give 0. Fifty
// thousand "+1" after "1" give 50001.
TEST_F(ExpressionTest, HandlesHugeAndDeeplyNestedInputWithoutRecursion) {
    const int n = 100000;
    const struct {
        std::string text;
        bool succeeds;
        float expected;
    } cases[] = {
        {std::string(n, '(') + "1" + std::string(n, ')'), true, 1.0f},
        {std::string(n + 1, '-') + "1", true, -1.0f},
        {std::string(n, '!') + "0", true, 0.0f},
        {[] { std::string s = "1"; for (int i = 0; i < 50000; ++i) s += "+1"; return s; }(), true, 50001.0f},
        {[] { std::string s = "0"; for (int i = 0; i < 20000; ++i) s += "?1:2"; return s; }(), true, 1.0f},
        {std::string(n, '('), false, 0.0f},
        {std::string(n, ')'), false, 0.0f},
        {std::string(n, '*'), false, 0.0f},
        {std::string(n, 'x') + "+1", true, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evaluate(c.text), c.succeeds) << c.text.substr(0, 20) << ": " << evaluator.errorText();
        EXPECT_EQ(value, c.expected) << c.text.substr(0, 20);
    }
    // The message comes from the last failing case, the run of '*', whose first character already
    // lacks an operand.
    EXPECT_EQ(evaluator.errorText(), "Missing operand at position 1.");
    // Only the long-name case reads a variable. It must reach the reader as one 100000-character
    // name, and being absent it reads 0, so the case gives 1.
    ASSERT_EQ(variables.reads.size(), 1u);
    EXPECT_EQ(variables.reads[0], std::string(n, 'x'));
    ASSERT_FALSE(evaluate(std::string(n, '(')));
    EXPECT_EQ(evaluator.errorText(), "Parenthesis mismatch! Missing 100000 closing parenthesis.");
}

// The sizes an allocation of `start` bytes passes through when it grows to 2 x size + 3.
bool onGrowthPath(std::size_t start, std::size_t size) {
    // From 64 the steps run 64, 131, 265, 533, 1069, 2141 and so on. A size is accepted only if it
    // lands on one of them exactly.
    for (std::size_t step = start; step <= size; step = 2 * step + 3)
        if (step == size) return true;
    return false;
}

std::string sumOfOnes(int terms) {
    std::string text = "1";
    for (int i = 1; i < terms; ++i) text += "+1";
    return text;
}

TEST_F(ExpressionTest, ProgramBufferGrowsAndIsCutBack) {
    // The buffer starts at 64 bytes. Three hundred literals at 4 bytes or more need over 1024, so
    // it must have grown several times.
    EXPECT_EQ(evaluator.programSize(), 64u);
    ASSERT_TRUE(evaluate(sumOfOnes(300)));  // every literal needs at least 4 bytes
    EXPECT_GT(evaluator.programSize(), 1024u);
    EXPECT_TRUE(onGrowthPath(64, evaluator.programSize())) << evaluator.programSize();
    ASSERT_TRUE(evaluate(sumOfOnes(3000)));
    EXPECT_GT(evaluator.programSize(), 8192u);
    EXPECT_TRUE(onGrowthPath(64, evaluator.programSize())) << evaluator.programSize();
    // A small expression afterwards cuts the buffer back to 1024, not 64, so the next growth
    // starts from 1024: 2051, 4105 and on.
    ASSERT_TRUE(evaluate("1"));
    EXPECT_EQ(evaluator.programSize(), 1024u);
    ASSERT_TRUE(evaluate(sumOfOnes(300)));
    EXPECT_GT(evaluator.programSize(), 1024u);
    EXPECT_TRUE(onGrowthPath(1024, evaluator.programSize())) << evaluator.programSize();
    EXPECT_FLOAT_EQ(value, 300.0f);
}

// The reader re-enters the same evaluator. The inner call must fail at once instead of waiting on
// the lock the outer call holds. Its failure writes 0 to `inner`, so the reader returns 5 and the
// outer result is 5 * 2 = 10.
TEST_F(ExpressionTest, ReentryFromTheReaderFailsInsteadOfWaiting) {
    bool innerSucceeded = true;
    std::string innerMessage;
    const VariableReader reader = [&](const char*) {
        float inner = -1.0f;
        innerSucceeded = evaluator.evaluate("1 + 1", reader, &inner);
        innerMessage = evaluator.errorText();
        return inner + 5.0f;
    };
    ASSERT_TRUE(evaluator.evaluate("NESTED * 2", reader, &value));
    EXPECT_FALSE(innerSucceeded);
    EXPECT_EQ(innerMessage, "Expression evaluation re-entered from a variable read.");
    EXPECT_FLOAT_EQ(value, 10.0f);
}

// Each thread uses a different P, so evaluations that crossed would show up as wrong results. For
// base 10 with Q read as 1: 11 * 2 - 11 * 2 / 2 = 11, which is (base + 1) * 2 - (base + 1).
TEST(ProcessWideExpression, SerialisesEvaluationsFromSeveralThreads) {
    std::atomic<int> wrong{0};
    auto work = [&wrong](float base) {
        const VariableReader reader = [base](const char* name) { return name[0] == 'P' ? base : 1.0f; };
        for (int i = 0; i < 500; ++i) {
            float result = 0.0f;
            if (!evaluateExpression("(P + Q) * 2 - (P + 1) * (Q + 1) / 2", reader, &result) ||
                result != (base + 1) * 2 - (base + 1))
                ++wrong;
        }
    };
    std::thread first(work, 10.0f);
    std::thread second(work, 20.0f);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(expressionEvaluator().lock().number(), 5062);
}

TEST(ExpressionOverStore, ReadsVariablesWithSelectorsAndAbsentNamesAsZero) {
    Hashtable& store = variableStore();
    const float coords[] = {1.5f, 2.5f, 3.5f};
    // The names are stored in one case and read in another, so lookups are expected to ignore
    // case. The ":n" selector counts from 0: expr_coords:1 is 2.5, times 2 gives 5, while index 3
    // lies past the three values and reads 0. A name without a selector gives 1.5.
    ASSERT_TRUE(store.putFloatArray("EXPR_COORDS", coords, 3));
    ASSERT_TRUE(store.putInt("Expr_Count", 4));
    // The text "2.5e2" is read as the number 250, so EXPR_TEXT / 10 gives 25.
    ASSERT_TRUE(store.putText("EXPR_TEXT", "2.5e2"));
    const ValueCase cases[] = {
        {"expr_coords:1 * 2", 5}, {"EXPR_COORDS:3 + 1", 1}, {"EXPR_COORDS", 1.5},
        {"EXPR_COUNT + expr_count", 8}, {"EXPR_TEXT / 10", 25}, {"EXPR_ABSENT + 1", 1},
    };
    {
        // A caller that holds the store's lock (a module publishing) evaluates without waiting on itself.
        ScopedLock held(variableLock());
        for (const ValueCase& c : cases) {
            float value = -123.0f;
            EXPECT_TRUE(evaluateExpression(c.text, &value)) << c.text << ": " << lastExpressionError();
            EXPECT_FLOAT_EQ(value, static_cast<float>(c.expected)) << c.text;
        }
    }
    float value = -123.0f;
    // Outside the held lock, a failure still writes 0 and leaves its message for
    // lastExpressionError.
    EXPECT_FALSE(evaluateExpression("EXPR_COUNT +", &value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(lastExpressionError(), "Missing operand at the end of the expression.");
    // Removed so that later users of the store returned by variableStore() do not see them.
    for (const char* name : {"EXPR_COORDS", "EXPR_COUNT", "EXPR_TEXT"}) store.remove(name);
}

}  // namespace
}  // namespace oc
