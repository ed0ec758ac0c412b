// The text objects the interpreter's values let go, kept per thread for its next ones.
#include "KLScriptVariantAccess.h"

#include <vector>

namespace {

struct TextPool {
    static constexpr size_t kKept = 64;
    std::vector<CKLString*> kept;
    ~TextPool()
    {
        for (CKLString* text : kept)
            delete text;
    }
};

thread_local TextPool t_texts;

} // namespace

CKLString* KLScriptVariantAccess::newText()
{
    std::vector<CKLString*>& kept = t_texts.kept;
    if (kept.empty())
        return new CKLString(KL_CHARSET_UTF8);
    CKLString* text = kept.back();
    kept.pop_back();
    return text;
}

void KLScriptVariantAccess::dropText(CKLString* text)
{
    std::vector<CKLString*>& kept = t_texts.kept;
    if (kept.size() == TextPool::kKept) {
        delete text;
        return;
    }
    text->freeBuffer();
    text->m_charset = KL_CHARSET_UTF8;
    text->m_charSize = 1;
    text->m_noNul = true;
    kept.push_back(text);
}
