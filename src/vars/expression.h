// The expression evaluator: compiles an expression into a postfix program and runs it over the
// variable store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lock.h"

namespace oc {

// Evaluates `text`. On success writes the result and returns true; on failure writes 0, keeps the
// error text (lastExpressionError) and returns false. Serialised by the evaluator's lock.
bool evaluateExpression(const char* text, float* result);
std::string lastExpressionError();

// Reads the value of a variable named in an expression (the name may carry an element selector,
// "COORDS:2"). The store's reader yields 0 for an absent name.
using VariableReader = std::function<float(const char* name)>;

// The evaluator: tokenises an expression into a postfix program (shunting-yard), compiles it into
// a byte program and runs that on a stack of at most 8 values. Literals are 32-bit floats,
// intermediate results doubles, the result a float. Each evaluation compiles afresh; nothing is
// cached. One process-wide instance (expressionEvaluator) serves the library; tests may make their own.
class SimpleExpression {
public:
    static constexpr int kMaxValues = 8;
    static constexpr std::size_t kInitialProgramSize = 64;
    static constexpr std::size_t kProgramCutBackAbove = 8192;
    static constexpr std::size_t kProgramCutBackSize = 1024;
    static constexpr int kLockNumber = 5062;

    // Codes of tokens and of the compiled program, grouped by the number of values they take.
    enum class Op : std::uint8_t {
        Number, Variable, Pi,  // push one value
        Negate, Not, Abs, Sin, Cos, Tan, Asin, Acos, Atan, Sqrt, Exp, Ln, Log, Log2,
        Floor, Ceil, Round, Random,  // take one
        Pow, Add, Subtract, Multiply, Divide, Modulo, ShiftLeft, ShiftRight,
        Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual,
        BitAnd, BitOr, BitXor, LogicalAnd, LogicalOr, Question, Colon,  // take two
        OpenParen, CloseParen, Comma,  // parsing only
        JumpIfZero, Jump,              // program only
    };
    static constexpr int valuesTaken(Op op) {
        if (op <= Op::Pi) return 0;
        if (op <= Op::Random) return 1;
        return 2;
    }

    SimpleExpression();
    SimpleExpression(const SimpleExpression&) = delete;
    SimpleExpression& operator=(const SimpleExpression&) = delete;

    // Takes the lock (waiting without limit), then parses, compiles and runs `text`, reading
    // variables through `reader`. On failure writes 0 (when `result` is set), stores the error text
    // and returns false. A call from inside `reader` (same thread, lock held) would wait on itself:
    // it fails at once instead, and the evaluation in progress goes on.
    bool evaluate(const char* text, const VariableReader& reader, float* result);
    // Records a failure that happened before an evaluation could start (writes 0, stores `message`).
    bool fail(const std::string& message, float* result);
    // The message of the last failed evaluation (a success leaves it as it was).
    std::string errorText();
    // Bytes currently allocated for the compiled program.
    std::size_t programSize();
    Lock& lock() { return lock_; }

private:
    struct Token {
        Op op;
        float number = 0.0f;           // Number
        std::uint32_t nameOffset = 0;  // Variable: offset of its NUL-terminated name in names_
        std::int32_t jumpBefore = -1;  // a conditional's jump goes before this token (ternaries_ index)
        std::int32_t ternary = -1;     // Colon: its conditional (ternaries_ index)
    };
    struct StackedOperator {
        Op op;
        std::int64_t savedArgumentCount = 0;  // OpenParen: the count of the enclosing parenthesis
    };
    // One "c ? a : b": the first token of a, and where its two jumps sit in the program.
    struct Ternary {
        std::uint32_t thenStart = 0;
        std::uint32_t jumpIfZeroAt = 0;
        std::uint32_t jumpAt = 0;
    };
    struct ParseState;

    bool parse(const char* text);
    bool readSymbol(ParseState& state, Op op);
    void readName(ParseState& state, const char* start, const char* end);
    bool closeParenthesis(ParseState& state);
    void moveOperatorsBefore(Op arriving);
    bool finishParse(const ParseState& state);

    bool compile();
    bool checkOperands();
    void emitProgram();
    void emit(const void* bytes, std::size_t length);
    std::uint32_t emitJump(Op op);
    void patchJump(std::uint32_t at, std::uint32_t target);
    double run(const VariableReader& reader) const;

    bool failWith(std::string message);

    Lock lock_{kLockNumber};
    std::vector<Token> tokens_;               // the postfix program
    std::vector<StackedOperator> operators_;  // the operator stack while parsing
    std::vector<Ternary> ternaries_;
    std::string names_;                       // variable names, each ended by a NUL
    std::vector<unsigned char> program_;      // its size() is the allocated program buffer
    std::size_t programUsed_ = 0;
    std::string error_;
};

// The process-wide evaluator behind evaluateExpression.
SimpleExpression& expressionEvaluator();

// Evaluates through the process-wide evaluator with a reader of the caller's choosing.
bool evaluateExpression(const char* text, const VariableReader& reader, float* result);

}  // namespace oc
