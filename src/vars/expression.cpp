// Compilation of the postfix token list into a byte program, its interpreter, and the entries that
// evaluate over the variable store.
#include "vars/expression.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "vars/variable_store.h"

namespace oc {

using Op = SimpleExpression::Op;

namespace {

const char* const kIncompleteConditional = "Conditional '?' without its ':' part; put each branch in parentheses.";

// Integer operators work on 32-bit integers: values beyond that range saturate, NaN counts as 0.
std::int32_t toInt32(double x) {
    if (std::isnan(x)) return 0;
    if (x <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (x >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);  // truncates toward zero
}

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode.
double roundHalfEven(double x) {
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

std::int32_t roundedInt32(double x) { return toInt32(roundHalfEven(x)); }

// The C library's generator, reduced to 0 ... 32767, modulo n (which keeps the sign of the draw).
double randomBelow(double x) {
    const std::int32_t n = toInt32(x);
    if (n == 0) return 0.0;
    return (std::rand() % 32768) % n;
}

// The count is rounded, the value truncated. A count outside 0 ... 31 moves every bit out and
// gives 0. '<<' yields a signed 32-bit result, '>>' shifts in zeros and yields the unsigned one.
double shiftLeft(double value, double count) {
    const std::int32_t bits = roundedInt32(count);
    if (bits < 0 || bits > 31) return 0.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(toInt32(value)) << bits);
}

double shiftRight(double value, double count) {
    const std::int32_t bits = roundedInt32(count);
    if (bits < 0 || bits > 31) return 0.0;
    return static_cast<std::uint32_t>(toInt32(value)) >> bits;
}

// Both truncated; a right side of 0 gives 0; the remainder takes the sign of the left side.
double remainderOf(double left, double right) {
    const std::int32_t a = toInt32(left);
    const std::int32_t b = toInt32(right);
    if (b == 0 || b == -1) return 0.0;  // -1 always leaves 0 (and INT_MIN % -1 would overflow)
    return a % b;
}

// True when the value, as a 32-bit float, has no bit set: so -0.0 is not "zero" here.
bool floatBitsZero(double x) {
    const float value = static_cast<float>(x);
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == 0;
}

double applyOne(Op op, double x) {
    switch (op) {
    case Op::Negate: return -x;
    case Op::Not: return floatBitsZero(x) ? 1.0 : 0.0;
    case Op::Abs: return std::fabs(x);
    case Op::Sin: return std::sin(x);
    case Op::Cos: return std::cos(x);
    case Op::Tan: return std::tan(x);
    case Op::Asin: return std::asin(x);
    case Op::Acos: return std::acos(x);
    case Op::Atan: return std::atan(x);
    case Op::Sqrt: return std::sqrt(x);
    case Op::Exp: return std::exp(x);
    case Op::Ln: return std::log(x);
    case Op::Log: return std::log10(x);
    case Op::Log2: return std::log10(x) / static_cast<double>(0.30103f);
    case Op::Floor: return std::trunc(x);        // toward zero: floor(-1.5) is -1
    case Op::Ceil: return std::trunc(x + 1.0);   // ceil(2) is 3, ceil(-1.5) is 0
    case Op::Round: return roundHalfEven(x);
    case Op::Random: return randomBelow(x);
    default: return x;  // not an operator of one value
    }
}

double applyTwo(Op op, double a, double b) {
    switch (op) {
    case Op::Pow: return std::pow(a, b);
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;  // by zero: infinite (or NaN for 0 / 0), not an error
    case Op::Modulo: return remainderOf(a, b);
    case Op::ShiftLeft: return shiftLeft(a, b);
    case Op::ShiftRight: return shiftRight(a, b);
    case Op::Less: return a < b;
    case Op::Greater: return a > b;
    case Op::LessEqual: return a <= b;
    case Op::GreaterEqual: return a >= b;
    case Op::Equal: return a == b;
    case Op::NotEqual: return a != b;
    case Op::BitAnd: return roundedInt32(a) & roundedInt32(b);
    case Op::BitOr: return roundedInt32(a) | roundedInt32(b);
    case Op::BitXor: return roundedInt32(a) ^ roundedInt32(b);
    case Op::LogicalAnd: return a != 0.0 && b != 0.0;
    case Op::LogicalOr: return a != 0.0 || b != 0.0;
    default: return a;  // not an operator of two values
    }
}

template <class T>
T readOperand(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

float readStoreVariable(const char* name) { return variableStore().getFloat(name); }

// Lists that a huge expression enlarged are given back, so that it does not keep its memory for
// the life of the process; ordinary ones keep theirs and allocate nothing on the next evaluation.
template <class List>
void emptyList(List& list) {
    constexpr std::size_t kKeptCapacity = 4096;
    if (list.capacity() > kKeptCapacity)
        List().swap(list);
    else
        list.clear();
}

}  // namespace

SimpleExpression::SimpleExpression() : program_(kInitialProgramSize) {}

bool SimpleExpression::evaluate(const char* text, const VariableReader& reader, float* result) {
    if (lock_.heldByCaller())
        return fail("Expression evaluation re-entered from a variable read.", result);
    ScopedLock guard(lock_);
    emptyList(tokens_);
    emptyList(operators_);
    emptyList(ternaries_);
    emptyList(names_);
    const bool compiled = parse(text != nullptr ? text : "") && compile();
    const float value = compiled ? static_cast<float>(run(reader)) : 0.0f;
    if (result != nullptr) *result = value;
    return compiled;
}

// Only the lock's owner (a nested call) or a caller that takes it here touches the error text.
bool SimpleExpression::fail(const std::string& message, float* result) {
    ScopedLock guard(lock_);
    error_ = message;
    if (result != nullptr) *result = 0.0f;
    return false;
}

std::string SimpleExpression::errorText() {
    ScopedLock guard(lock_);
    return error_;
}

std::size_t SimpleExpression::programSize() {
    ScopedLock guard(lock_);
    return program_.size();
}

bool SimpleExpression::failWith(std::string message) {
    error_ = std::move(message);
    return false;
}

bool SimpleExpression::compile() {
    if (!checkOperands()) return false;
    emitProgram();
    return true;
}

// Walks the postfix tokens counting pending values: the ninth fails, as does an operator without
// its operands or anything but one value at the end. It also pairs each '?' with its ':' and marks
// where their jumps go: "c a ? b :" runs as c, jump-if-zero to b, a, jump past b, b.
bool SimpleExpression::checkOperands() {
    struct Pending {
        std::uint32_t firstToken;
        std::int32_t ternary;  // >= 0 while the value is an unfinished "c ? a"
    };
    Pending values[kMaxValues];
    int depth = 0;
    for (std::uint32_t i = 0; i < tokens_.size(); ++i) {
        Token& token = tokens_[i];
        const int taken = valuesTaken(token.op);
        if (taken == 0) {
            if (depth == kMaxValues)
                return failWith("More than " + std::to_string(kMaxValues) +
                                " values pending; write the expression with fewer nested groups.");
            values[depth++] = {i, -1};
            continue;
        }
        if (depth < taken) return failWith("An operator lacks its operands.");
        if (taken == 1) {
            if (values[depth - 1].ternary >= 0) return failWith(kIncompleteConditional);
            continue;
        }
        const Pending right = values[--depth];
        Pending& left = values[depth - 1];
        if (right.ternary >= 0) return failWith(kIncompleteConditional);
        if (token.op == Op::Colon) {
            if (left.ternary < 0) return failWith("Conditional ':' without its '?'.");
            tokens_[right.firstToken].jumpBefore = left.ternary;
            token.ternary = left.ternary;
            left.ternary = -1;
            continue;
        }
        if (left.ternary >= 0) return failWith(kIncompleteConditional);
        if (token.op == Op::Question) {
            left.ternary = static_cast<std::int32_t>(ternaries_.size());
            ternaries_.push_back({right.firstToken});
            tokens_[right.firstToken].jumpBefore = left.ternary;
        }
    }
    if (depth != 1) return failWith("Values without an operator between them.");
    if (values[0].ternary >= 0) return failWith(kIncompleteConditional);
    return true;
}

void SimpleExpression::emitProgram() {
    if (program_.size() > kProgramCutBackAbove) std::vector<unsigned char>(kProgramCutBackSize).swap(program_);
    programUsed_ = 0;
    for (std::uint32_t i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        if (token.jumpBefore >= 0) {
            Ternary& ternary = ternaries_[static_cast<std::size_t>(token.jumpBefore)];
            if (ternary.thenStart == i) {
                ternary.jumpIfZeroAt = emitJump(Op::JumpIfZero);
            } else {
                ternary.jumpAt = emitJump(Op::Jump);
                patchJump(ternary.jumpIfZeroAt, static_cast<std::uint32_t>(programUsed_));
            }
        }
        const auto code = static_cast<unsigned char>(token.op);
        switch (token.op) {
        case Op::Number:
            emit(&code, 1);
            emit(&token.number, sizeof token.number);
            break;
        case Op::Variable:
            emit(&code, 1);
            emit(&token.nameOffset, sizeof token.nameOffset);
            break;
        case Op::Question:
            break;  // the jumps placed before its operands do its work
        case Op::Colon:
            patchJump(ternaries_[static_cast<std::size_t>(token.ternary)].jumpAt,
                      static_cast<std::uint32_t>(programUsed_));
            break;
        default:
            emit(&code, 1);
        }
    }
}

// The program buffer grows to 2 x size + 3 whenever the next bytes do not fit.
void SimpleExpression::emit(const void* bytes, std::size_t length) {
    std::size_t size = program_.size();
    while (programUsed_ + length > size) size = 2 * size + 3;
    if (size != program_.size()) program_.resize(size);
    std::memcpy(program_.data() + programUsed_, bytes, length);
    programUsed_ += length;
}

std::uint32_t SimpleExpression::emitJump(Op op) {
    const auto at = static_cast<std::uint32_t>(programUsed_);
    const auto code = static_cast<unsigned char>(op);
    const std::uint32_t target = 0;  // patched once the target is known
    emit(&code, 1);
    emit(&target, sizeof target);
    return at;
}

void SimpleExpression::patchJump(std::uint32_t at, std::uint32_t target) {
    std::memcpy(program_.data() + at + 1, &target, sizeof target);
}

// checkOperands has proven that no path pushes a ninth value or pops from an empty stack.
double SimpleExpression::run(const VariableReader& reader) const {
    double stack[kMaxValues] = {};
    int depth = 0;
    const unsigned char* program = program_.data();
    std::size_t pc = 0;
    while (pc < programUsed_) {
        const auto op = static_cast<Op>(program[pc++]);
        switch (op) {
        case Op::Number:
            stack[depth++] = readOperand<float>(program + pc);
            pc += sizeof(float);
            break;
        case Op::Variable:
            // Without a reader every variable reads as absent.
            stack[depth++] = reader ? reader(names_.data() + readOperand<std::uint32_t>(program + pc)) : 0.0f;
            pc += sizeof(std::uint32_t);
            break;
        case Op::Pi:
            stack[depth++] = std::numbers::pi;
            break;
        case Op::JumpIfZero:
            pc = stack[--depth] == 0.0 ? readOperand<std::uint32_t>(program + pc) : pc + sizeof(std::uint32_t);
            break;
        case Op::Jump:
            pc = readOperand<std::uint32_t>(program + pc);
            break;
        default:
            if (valuesTaken(op) == 1) {
                stack[depth - 1] = applyOne(op, stack[depth - 1]);
            } else {
                --depth;
                stack[depth - 1] = applyTwo(op, stack[depth - 1], stack[depth]);
            }
        }
    }
    return stack[0];
}

SimpleExpression& expressionEvaluator() {
    static SimpleExpression evaluator;
    return evaluator;
}

bool evaluateExpression(const char* text, const VariableReader& reader, float* result) {
    return expressionEvaluator().evaluate(text, reader, result);
}

// The store's lock is taken before the evaluator's, so that a caller holding it (a module while it
// publishes) re-enters it; variables are read with the store as it stands during the whole run.
bool evaluateExpression(const char* text, float* result) {
    SimpleExpression& evaluator = expressionEvaluator();
    if (evaluator.lock().heldByCaller()) return evaluator.evaluate(text, readStoreVariable, result);  // fails at once
    const VariableLock storeLock(text);
    if (!storeLock.taken())
        return evaluator.fail("The variable store stayed busy; the expression was not evaluated.", result);
    return evaluator.evaluate(text, readStoreVariable, result);
}

std::string lastExpressionError() { return expressionEvaluator().errorText(); }

}  // namespace oc
