// Tokenising and operator ordering: the expression text becomes a postfix token list.
#include <cstdio>
#include <string_view>

#include "vars/expression.h"
#include "vars/parse.h"

namespace oc {

using Op = SimpleExpression::Op;

namespace {

// Longer texts are refused, which keeps every offset of the program within 32 bits.
constexpr std::size_t kMaxTextLength = 1 << 20;

struct Symbol {
    std::string_view text;
    Op op;
};
// Two-character operators first, so that "<=" is not read as '<' followed by '='.
constexpr Symbol kSymbols[] = {
    {"<<", Op::ShiftLeft}, {">>", Op::ShiftRight}, {"<=", Op::LessEqual}, {">=", Op::GreaterEqual},
    {"==", Op::Equal}, {"!=", Op::NotEqual}, {"<>", Op::NotEqual}, {"&&", Op::LogicalAnd},
    {"||", Op::LogicalOr}, {"(", Op::OpenParen}, {")", Op::CloseParen}, {",", Op::Comma},
    {"+", Op::Add}, {"-", Op::Subtract}, {"*", Op::Multiply}, {"/", Op::Divide}, {"%", Op::Modulo},
    {"<", Op::Less}, {">", Op::Greater}, {"&", Op::BitAnd}, {"|", Op::BitOr}, {"^", Op::BitXor},
    {"!", Op::Not}, {"?", Op::Question}, {":", Op::Colon},
};

struct Function {
    std::string_view name;
    Op op;
    int arguments;
};
constexpr Function kFunctions[] = {
    {"abs", Op::Abs, 1},     {"sin", Op::Sin, 1},     {"cos", Op::Cos, 1},
    {"tan", Op::Tan, 1},     {"asin", Op::Asin, 1},   {"acos", Op::Acos, 1},
    {"atan", Op::Atan, 1},   {"sqrt", Op::Sqrt, 1},   {"pow", Op::Pow, 2},
    {"exp", Op::Exp, 1},     {"ln", Op::Ln, 1},       {"log", Op::Log, 1},
    {"log2", Op::Log2, 1},   {"floor", Op::Floor, 1}, {"ceil", Op::Ceil, 1},
    {"round", Op::Round, 1}, {"random", Op::Random, 1}, {"pi", Op::Pi, 0},
};

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// A function is named by the whole identifier, so "sinx" stays a variable.
const Function* findFunction(std::string_view word) {
    for (const Function& function : kFunctions) {
        if (function.name.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) same = lowerCase(word[i]) == function.name[i];
        if (same) return &function;
    }
    return nullptr;
}

const Function* functionOf(Op op) {
    for (const Function& function : kFunctions)
        if (function.op == op) return &function;
    return nullptr;
}

// `at` is not at the text's end, so at[1] is readable (at worst the terminating NUL).
const Symbol* matchSymbol(const char* at) {
    for (const Symbol& symbol : kSymbols)
        if (symbol.text[0] == at[0] && (symbol.text.size() == 1 || symbol.text[1] == at[1])) return &symbol;
    return nullptr;
}

bool isSpace(char c) { return CharClass::isSpace(static_cast<unsigned char>(c)); }
bool isNameCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return CharClass::isLetter(byte) || CharClass::isDigit(byte) || c == '_' || c == ':' || c == '.';
}

// Whether the operator on top of the stack stays there when `arriving` comes. A '+' or '-' stops
// at a shift; '*', '/', '%' also stop at a binary '+' or '-'. Every other operator (shifts,
// comparisons, bitwise and logical operators, '?', ':') and ',' and ')' move everything down to
// the nearest '(': so comparisons and the like take no precedence over arithmetic that follows.
bool staysOnStack(Op arriving, Op top) {
    if (top == Op::OpenParen) return true;
    const bool shift = top == Op::ShiftLeft || top == Op::ShiftRight;
    switch (arriving) {
    case Op::Add:
    case Op::Subtract:
        return shift;
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
        return shift || top == Op::Add || top == Op::Subtract;
    default:
        return false;
    }
}

}  // namespace

struct SimpleExpression::ParseState {
    const char* text;
    const char* at = nullptr;  // the token being read
    bool expectOperand = true;
    bool sawToken = false;
    std::int64_t argumentCount = 1;
    std::int64_t opened = 0;
    std::int64_t closed = 0;
    bool unmatchedClose = false;

    std::string where() const { return " at position " + std::to_string(at - text + 1) + "."; }
    std::string unexpectedCharacter() const {
        const auto byte = static_cast<unsigned char>(*at);
        char shown[8];
        if (byte >= 0x20 && byte < 0x7F)
            std::snprintf(shown, sizeof shown, "'%c'", byte);
        else
            std::snprintf(shown, sizeof shown, "0x%02X", byte);
        return std::string("Unexpected character ") + shown + where();
    }
};

bool SimpleExpression::parse(const char* text) {
    std::size_t length = 0;
    while (length <= kMaxTextLength && text[length] != '\0') ++length;
    if (length > kMaxTextLength)
        return failWith("The expression is longer than " + std::to_string(kMaxTextLength) + " characters.");

    ParseState state{text};
    const char* p = text;
    for (;;) {
        while (isSpace(*p)) ++p;
        if (*p == '\0') break;
        state.at = p;
        state.sawToken = true;
        if (CharClass::isDigit(static_cast<unsigned char>(*p)) || *p == '.') {
            if (!state.expectOperand) return failWith("Missing operator" + state.where());
            const char* end = p;
            const float value = parseNumber(p, &end);
            if (end <= p) return failWith(state.unexpectedCharacter());
            tokens_.push_back({Op::Number, value});
            state.expectOperand = false;
            p = end;
        } else if (CharClass::isLetter(static_cast<unsigned char>(*p))) {
            if (!state.expectOperand) return failWith("Missing operator" + state.where());
            const char* end = p;
            while (isNameCharacter(*end)) ++end;
            readName(state, p, end);
            p = end;
        } else if (const Symbol* symbol = matchSymbol(p)) {
            if (!readSymbol(state, symbol->op)) return false;
            p += symbol->text.size();
        } else {
            return failWith(state.unexpectedCharacter());  // also a lone '='
        }
    }
    return finishParse(state);
}

// A function waits on the operator stack like a prefix operator (so "sin 1" works as well as
// "sin(1)"); pi is a constant and goes straight to the output; any other name is a variable.
void SimpleExpression::readName(ParseState& state, const char* start, const char* end) {
    const std::string_view word(start, static_cast<std::size_t>(end - start));
    if (const Function* function = findFunction(word)) {
        if (function->op == Op::Pi) {
            tokens_.push_back({Op::Pi});
            state.expectOperand = false;
        } else {
            operators_.push_back({function->op});
        }
        return;
    }
    Token token{Op::Variable};
    token.nameOffset = static_cast<std::uint32_t>(names_.size());
    names_.append(word);
    names_.push_back('\0');
    tokens_.push_back(token);
    state.expectOperand = false;
}

bool SimpleExpression::readSymbol(ParseState& state, Op op) {
    if (state.expectOperand) {
        switch (op) {
        case Op::Add:
            return true;  // a unary '+' changes nothing
        case Op::Subtract:
            operators_.push_back({Op::Negate});
            return true;
        case Op::Not:
            operators_.push_back({Op::Not});
            return true;
        case Op::OpenParen:
            break;
        default:
            return failWith("Missing operand" + state.where());
        }
    } else if (op == Op::Not || op == Op::OpenParen) {
        return failWith("Missing operator" + state.where());
    }

    switch (op) {
    case Op::OpenParen:
        operators_.push_back({Op::OpenParen, state.argumentCount});
        state.argumentCount = 1;
        ++state.opened;
        return true;
    case Op::CloseParen:
        ++state.closed;
        return closeParenthesis(state);
    case Op::Comma:
        // Finishes the argument before it, so that pow(1 + 2, 3) takes 3 as its first argument.
        moveOperatorsBefore(Op::Comma);
        ++state.argumentCount;
        state.expectOperand = true;
        return true;
    default:
        moveOperatorsBefore(op);
        operators_.push_back({op});
        state.expectOperand = true;
        return true;
    }
}

// Moves operators down to the matching '(' and removes it. When the '(' follows a function, the
// arguments counted inside must match the function's. A ')' without '(' is counted and reported
// once the whole text is read.
bool SimpleExpression::closeParenthesis(ParseState& state) {
    moveOperatorsBefore(Op::CloseParen);
    if (operators_.empty()) {
        state.unmatchedClose = true;
        return true;
    }
    const std::int64_t count = state.argumentCount;
    state.argumentCount = operators_.back().savedArgumentCount;
    operators_.pop_back();
    if (operators_.empty()) return true;
    const Function* function = functionOf(operators_.back().op);
    if (function == nullptr || count == function->arguments) return true;
    return failWith("Incorrect Parameters for " + std::string(function->name) + ". Expected " +
                    std::to_string(function->arguments) + " Parameters.");
}

void SimpleExpression::moveOperatorsBefore(Op arriving) {
    while (!operators_.empty() && !staysOnStack(arriving, operators_.back().op)) {
        tokens_.push_back({operators_.back().op});
        operators_.pop_back();
    }
}

bool SimpleExpression::finishParse(const ParseState& state) {
    if (!state.sawToken) return failWith("The expression is empty.");
    const std::int64_t open = state.opened - state.closed;
    if (open <= -2)
        return failWith("Parenthesis mismatch! Missing " + std::to_string(-open) + " opening parenthesis.");
    if (open == -1 || (open == 0 && state.unmatchedClose))
        return failWith("Parenthesis mismatch! Missing opening parenthesis.");
    if (open >= 3)
        return failWith("Parenthesis mismatch! Missing " + std::to_string(open) + " closing parenthesis.");
    if (open >= 1) return failWith("Parenthesis mismatch! Missing closing parenthesis.");
    if (state.expectOperand) return failWith("Missing operand at the end of the expression.");
    while (!operators_.empty()) {
        tokens_.push_back({operators_.back().op});
        operators_.pop_back();
    }
    return true;
}

}  // namespace oc
