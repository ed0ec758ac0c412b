// The prefilter's PDF value: a kind tag and one payload.
//
// Values are built from the platform's parsed document (deeply: a container converts everything below
// it, streams are wrapped without reading their data) or by the content-stream parser, which alone
// produces references, commands, errors and end of input. Objects are plain values: copying the bytes of
// an object moves its payload without touching reference counts (that is how Array::add and Dict::add
// take an object over); copy() makes a real copy, free() releases what the object holds. Arrays,
// dictionaries and streams are shared by count; nothing here is thread-safe.
#pragma once

namespace platform::graphics {
class PdfObject;
}

class Array;
class Dict;
class GString;
class PDFStream;
// Never defined: only the first parameter of Object::fetch.
class XRef;

// The numbers are stable; other code compares against them.
enum ObjType {
    objBool = 0,
    objInt = 1,
    objReal = 2,
    objString = 3,
    objName = 4,
    objNull = 5,
    objArray = 6,
    objDict = 7,
    objStream = 8,
    objRef = 9,
    objCmd = 10,
    objError = 11,
    objEOF = 12,
    objNone = 13,
};

struct Ref {
    int num;
    int gen;
};

class Object {
public:
    Object() : type(objNone) {}

    Object* initBool(int value);
    Object* initInt(int value);
    Object* initReal(double value);
    // Adopts the string.
    Object* initString(GString* value);
    // Adopt a text allocated with the memory helpers (gmalloc, copyString).
    Object* initName(char* value);
    Object* initCmd(char* value);
    Object* initNull();
    Object* initRef(int num, int gen);
    Object* initError();
    Object* initEOF();
    // A new container built from the platform value (empty for null).
    Object* initArray(const platform::graphics::PdfObject* platformArray);
    Object* initDict(const platform::graphics::PdfObject* platformDictionary);
    // A new stream over the platform stream; its data is not read.
    Object* initStream(const platform::graphics::PdfObject* platformStream);
    // Adopts an existing stream without changing its count.
    Object* initStream(PDFStream* stream);

    Object* copy(Object* destination) const;
    // A copy, for every kind but objRef, which raises -3.
    Object* fetch(XRef* xref, Object* destination) const;
    // Releases the payload; the kind becomes objNone.
    void free();

    ObjType getType() const { return type; }
    bool isBool() const { return type == objBool; }
    bool isInt() const { return type == objInt; }
    bool isReal() const { return type == objReal; }
    bool isNum() const { return type == objInt || type == objReal; }
    bool isString() const { return type == objString; }
    bool isName() const { return type == objName; }
    bool isNull() const { return type == objNull; }
    bool isArray() const { return type == objArray; }
    bool isDict() const { return type == objDict; }
    bool isStream() const { return type == objStream; }
    bool isRef() const { return type == objRef; }
    bool isCmd() const { return type == objCmd; }
    bool isError() const { return type == objError; }
    bool isEOF() const { return type == objEOF; }
    bool isNone() const { return type == objNone; }
    bool isName(const char* name) const;
    bool isCmd(const char* command) const;
    // A dictionary whose Type entry is that name.
    bool isDict(const char* dictType) const;

    int getBool() const { return booln; }
    int getInt() const { return intg; }
    double getReal() const { return real; }
    // objInt or objReal as a double.
    double getNum() const { return type == objInt ? double(intg) : real; }
    GString* getString() const { return string; }
    char* getName() const { return name; }
    Array* getArray() const { return array; }
    Dict* getDict() const { return dict; }
    PDFStream* getStream() const { return stream; }
    Ref getRef() const { return ref; }
    int getRefNum() const { return ref.num; }
    int getRefGen() const { return ref.gen; }
    char* getCmd() const { return cmd; }

    // Shortcuts into the payload.
    int arrayGetLength() const;
    Object* arrayGet(int index, Object* destination) const;
    int dictGetLength() const;
    Object* dictLookup(const char* key, Object* destination) const;
    Dict* streamGetDict() const;

    // A short printable form, for test output and debugging.
    const char* getTypeName() const;

private:
    ObjType type;
    union {
        int booln;
        int intg;
        double real;
        GString* string;
        char* name;
        Array* array;
        Dict* dict;
        PDFStream* stream;
        Ref ref;
        char* cmd;
    };
};
