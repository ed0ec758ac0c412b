// The variant's value read and written in place, for the interpreter's integer, text, Boolean and
// reference paths: what the variant's setters would leave, without their virtual calls.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLVariant.h>

#include <cstdint>
#include <cstring>
#include <utility>

// An integer kind as the operators compute with it: every integer is read as a 64-bit number,
// sign- or zero-extended from its kind's width, and an answer is cut back to its kind's width.
struct KLScriptIntegerKind {
    // 64 less the width.
    uint8_t shift = 32;
    bool isSigned = true;
    int64_t normal(int64_t x) const
    {
        const uint64_t up = static_cast<uint64_t>(x) << shift;
        return isSigned ? static_cast<int64_t>(up) >> shift : static_cast<int64_t>(up >> shift);
    }
};

// The variant's value in place, for the interpreter's integer, Boolean and reference paths.
// Each writer leaves the variant as a fresh one given the same value would be.
struct KLScriptVariantAccess {
    static bool owned(const CKLVariant& v) { return v.m_type >= KL_VT_STRING && v.m_type <= KL_VT_XMLDOCUMENT; }
    static void reset(CKLVariant& v)
    {
        if (v.m_type == KL_VT_STRING)
            dropText(v.m_value.str);
        else if (owned(v))
            v.freeValue();
        v.m_type = KL_VT_EMPTY;
        v.m_value.raw = 0;
        v.m_modify = false;
    }
    static _KL_VALUE_TYPE type(const CKLVariant& v) { return v.m_type; }
    // One reference followed, as every operator follows the reference LOAD pushes.
    static const CKLVariant& target(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR && v.m_value.variant ? *v.m_value.variant : v;
    }
    static CKLVariant* reference(const CKLVariant& v)
    {
        return v.m_type == KL_VT_VARIANTPTR ? v.m_value.variant : nullptr;
    }
    static int32_t integer(const CKLVariant& v) { return v.m_value.i; }
    static bool boolean(const CKLVariant& v) { return v.m_value.b; }
    static void setInteger(CKLVariant& v, int32_t value)
    {
        reset(v);
        v.m_type = KL_VT_INT;
        v.m_value.i = value;
        v.m_modify = true;
    }
    static void setBoolean(CKLVariant& v, bool value)
    {
        reset(v);
        v.m_type = KL_VT_BOOLEAN;
        v.m_value.b = value;
        v.m_modify = true;
    }
    static void setReference(CKLVariant& v, CKLVariant* to)
    {
        reset(v);
        v.m_type = KL_VT_VARIANTPTR;
        v.m_value.variant = to;
        v.m_modify = true;
    }
    // Stores an integer into an integer variant as Set does: marked only when it changes.
    static void storeInteger(CKLVariant& v, int32_t value)
    {
        if (v.m_value.i != value) {
            v.m_value.i = value;
            v.m_modify = true;
        }
    }
    // Stores a truth into a Boolean variant as Set does: marked only when it changes.
    static void storeBoolean(CKLVariant& v, bool value)
    {
        if (v.m_value.b != value) {
            v.m_value.b = value;
            v.m_modify = true;
        }
    }
    // An integer some store along the way changed: marked even where it ends as it began.
    static void storeChangedInteger(CKLVariant& v, int32_t value)
    {
        v.m_value.i = value;
        v.m_modify = true;
    }
    static CKLString* text(CKLVariant& v) { return v.m_value.str; }
    static const CKLString* text(const CKLVariant& v) { return v.m_value.str; }
    static const CKLByteArray* byteArray(const CKLVariant& v) { return v.m_value.bytes; }
    // A text's length in bytes, its bytes, its set and character size, and whether it is free of
    // NUL bytes (as HasNulByte finds, and remembers), read as the string's own operations read them.
    static int length(const CKLString& t) { return t.m_block ? static_cast<int>(t.m_block->length) : 0; }
    static const char* bytes(const CKLString& t) { return t.m_block ? t.m_block->data : CKLString::m_szStringNull; }
    static KL_CHARSET charset(const CKLString& t) { return t.m_charset; }
    static int charSize(const CKLString& t) { return t.m_charSize; }
    static bool noNul(CKLString& t) { return t.m_noNul || !t.HasNulByte(); }
    // A text of one-byte characters free of NUL bytes: what reading it as a text (a copy, cut at its
    // first NUL) gives is the held text itself, so it may be read in place. The check is remembered
    // by the text, so asking again costs nothing.
    static bool plainText(const CKLVariant& v)
    {
        return v.m_type == KL_VT_STRING && v.m_value.str->m_charSize == 1 && noNul(*v.m_value.str);
    }
    // A text that a parameter may read where it stands: reading it as a copy gives its bytes and
    // set unchanged.
    static bool lendable(const CKLVariant& v)
    {
        return plainText(v) && length(*v.m_value.str) > 0 && v.m_value.str->m_charset != KL_CHARSET_UNKNOWN;
    }
    // The variant made a fresh text variant, as AllocValue makes one: an empty UTF-8 text, marked.
    static void enterText(CKLVariant& v)
    {
        reset(v);
        v.m_type = KL_VT_STRING;
        v.m_value.str = newText();
        v.m_modify = true;
    }
    // Text objects the interpreter's values let go are kept per thread for its next text values,
    // so a text temporary allocates no string object; each is as a new empty UTF-8 string is.
    static CKLString* newText();
    static void dropText(CKLString* text);
    // An empty variant given the bytes of `text` from `start` on, `count` of them (as far as the text
    // reaches), as Set gives it SubString's answer, where `text` is a plain text in a known set;
    // false, with nothing done, for any other text.
    static bool substring(CKLVariant& into, const CKLString& text, int start, int count)
    {
        if (text.m_charSize != 1 || !text.m_noNul || text.m_charset == KL_CHARSET_UNKNOWN)
            return false;
        const int n = length(text);
        enterText(into);
        if (!text.m_block || start < 0 || start >= n)
            return true;
        if (count > n - start)
            count = n - start;
        // An empty answer leaves the fresh text as it is, as Set does.
        if (count > 0)
            into.m_value.str->assignBytes(text.m_block->data + start, count, text.m_charset, true);
        return true;
    }
    // An empty variant made a text variant reading `text`, which it does not own, marked as a
    // converted copy would be; `forget` lets go of it, `own` gives the variant a copy of its own.
    static void lend(CKLVariant& v, const CKLString& text)
    {
        reset(v);
        v.m_type = KL_VT_STRING;
        v.m_value.str = const_cast<CKLString*>(&text);
        v.m_modify = true;
    }
    static void forget(CKLVariant& v)
    {
        v.m_type = KL_VT_EMPTY;
        v.m_value.raw = 0;
        v.m_modify = false;
    }
    static void own(CKLVariant& v) { v.m_value.str = new CKLString(*v.m_value.str); }
    // `into` takes `from`'s value and mark, as a copy with its mark would; `from` is left empty.
    static void take(CKLVariant& into, CKLVariant& from)
    {
        reset(into);
        into.m_type = from.m_type;
        into.m_value.raw = from.m_value.raw;
        into.m_modify = from.m_modify;
        from.m_type = KL_VT_EMPTY;
        from.m_value.raw = 0;
        from.m_modify = false;
    }
    // Stores the text a temporary holds into a text variable as Set does, marked only where the
    // bytes differ: the text moves over, and the temporary takes the variable's old one.
    static void storeText(CKLVariant& to, CKLVariant& temporary)
    {
        const CKLString& held = *to.m_value.str;
        const CKLString& value = *temporary.m_value.str;
        const int n = length(value);
        if (length(held) == n && std::memcmp(bytes(held), bytes(value), static_cast<size_t>(n)) == 0)
            return;
        std::swap(to.m_value.str, temporary.m_value.str);
        to.m_modify = true;
    }
    // A value that assigning it stores unchanged: no reference, a kind a store keeps, a text that a
    // copy would neither cut nor give another set.
    static bool assignsAsIs(const CKLVariant& v)
    {
        if (v.m_type == KL_VT_STRING)
            return lendable(v);
        return v.m_type != KL_VT_VARIANTPTR && v.m_type != KL_VT_OBJECTIF && answerType(v.m_type) == v.m_type;
    }
    // An empty variant takes such a value as assigning it would store it: marked, unless it is
    // empty. `from` is left empty.
    static void takeAssigned(CKLVariant& into, CKLVariant& from)
    {
        take(into, from);
        into.m_modify = into.m_type != KL_VT_EMPTY;
    }
    // A fresh text variant holding a copy of `value`, as Set gives it to an empty variant. A slot
    // that already holds a text keeps its string object and takes the bytes.
    static void setText(CKLVariant& v, const CKLString& value)
    {
        if (v.m_type != KL_VT_STRING) {
            enterText(v);
        } else if (v.m_value.str->m_charset != KL_CHARSET_UTF8) {
            v.m_value.str->Clear();
            v.m_value.str->SetCharset(KL_CHARSET_UTF8);
        }
        // An empty value leaves the fresh text as it is, its set included, as Set does.
        if (length(value) > 0)
            *v.m_value.str = value;
        else
            v.m_value.str->Clear();
        v.m_modify = true;
    }
    // The same, taking the bytes of a text of one-byte characters free of NUL bytes, which a copy
    // would not cut, in a set of its own, which a copy would take.
    static void setText(CKLVariant& v, CKLString&& value)
    {
        if (length(value) == 0 || value.m_charSize != 1 || !noNul(value) || value.m_charset == KL_CHARSET_UNKNOWN) {
            setText(v, static_cast<const CKLString&>(value));
            return;
        }
        if (v.m_type != KL_VT_STRING)
            enterText(v);
        *v.m_value.str = std::move(value);
        v.m_modify = true;
    }

    // Integers of every kind. A kind keeps itself on a store, except "int32" and "uint32", which
    // a store makes "int" and "uint"; those are left to the plain instructions as targets.
    struct IntegerEntry {
        bool integer, keeps;
        KLScriptIntegerKind kind;
    };
    static const IntegerEntry& entry(_KL_VALUE_TYPE type)
    {
        static constexpr IntegerEntry none{false, false, {}};
        static constexpr IntegerEntry table[] = {
            none, none,
            {true, true, {56, true}}, {true, true, {56, false}},   // char, byte
            {true, true, {48, true}}, {true, true, {48, false}},   // short, ushort
            {true, true, {32, true}}, {true, true, {32, false}},   // int, uint
            {true, false, {32, true}}, {true, false, {32, false}}, // int32, uint32
            {true, true, {0, true}}, {true, true, {0, false}},     // int64, uint64
        };
        return static_cast<uint32_t>(type) < sizeof table / sizeof table[0] ? table[type] : none;
    }
    static bool integerKind(_KL_VALUE_TYPE type, KLScriptIntegerKind& kind)
    {
        const IntegerEntry& e = entry(type);
        kind = e.kind;
        return e.integer;
    }
    static bool isInteger(_KL_VALUE_TYPE type) { return entry(type).integer; }
    static bool keepsKind(_KL_VALUE_TYPE type) { return entry(type).keeps; }
    // The kind of an operator's answer whose left operand has this kind.
    static _KL_VALUE_TYPE answerType(_KL_VALUE_TYPE type)
    {
        return type == KL_VT_INT32 ? KL_VT_INT : type == KL_VT_UINT32 ? KL_VT_UINT : type;
    }
    // An integer variant's value, extended to 64 bits as its kind is. The value sits in the low
    // bytes of the cell.
    static int64_t integer64(const CKLVariant& v)
    {
        if (v.m_type == KL_VT_INT)
            return v.m_value.i;
        return entry(v.m_type).kind.normal(static_cast<int64_t>(v.m_value.raw));
    }
    // Stores a value already cut to the variant's kind, as Set does: marked only when it changes.
    static void storeInteger64(CKLVariant& v, int64_t value)
    {
        if (integer64(v) == value)
            return;
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // An integer some store along the way changed: marked even where it ends as it began.
    static void storeChangedInteger64(CKLVariant& v, int64_t value)
    {
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // A fresh integer of the kind, as Set gives it.
    static void setInteger64(CKLVariant& v, _KL_VALUE_TYPE type, int64_t value)
    {
        reset(v);
        v.m_type = type;
        writeInteger64(v, value);
        v.m_modify = true;
    }
    // The value in the cell's low bytes and zero above, as a fresh variant holds it.
    static void writeInteger64(CKLVariant& v, int64_t value)
    {
        if (v.m_type == KL_VT_INT) {
            v.m_value.raw = static_cast<uint32_t>(value);
            return;
        }
        v.m_value.raw = static_cast<uint64_t>(value) & (~uint64_t{0} >> entry(v.m_type).kind.shift);
    }
};
