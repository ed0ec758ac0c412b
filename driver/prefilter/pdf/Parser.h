// Assembles content-stream tokens into values (arrays, dictionaries, references) for the interpreter.
//
// After the keyword ID of an inline image the parser reads nothing further, so the stream stands at the
// first byte of the image data; the interpreter reads the data and its next getObj refills the
// look-ahead. Arrays and dictionaries may nest at most maxDepth levels.
#pragma once

#include "pdf/Object.h"

class Lexer;

class Parser {
public:
    static constexpr int maxDepth = 100;

    // Takes the lexer over and reads the first two tokens.
    explicit Parser(Lexer* lexer);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The next complete value. Raises -11 (end of input inside an array or dictionary, or nesting too
    // deep), -12 (a key that is not a name) and -14 (stream without endstream), and the lexer's errors;
    // the destination then holds nothing.
    Object* getObj(Object* destination);
    Lexer* getLexer() const { return m_lexer; }

private:
    Object* getObj(Object* destination, int depth);
    void shift();
    void makeStream(Object* object);

    Lexer* m_lexer;
    Object m_buf1;
    Object m_buf2;
    int m_inlineImage = 0;
};
