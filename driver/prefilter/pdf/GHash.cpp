// String-keyed hash table.
#include "pdf/GHash.h"

#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <cstring>

struct GHashBucket {
    GString* key;
    void* value;
    GHashBucket* next;
};

struct GHashIter {
    int bucket;
    GHashBucket* entry;
};

GHash::GHash(bool deleteKeys) : m_deleteKeys(deleteKeys)
{
    m_table = static_cast<GHashBucket**>(gmallocn(m_size, sizeof(GHashBucket*)));
    for (int i = 0; i < m_size; ++i)
        m_table[i] = nullptr;
}

GHash::~GHash()
{
    for (int i = 0; i < m_size; ++i) {
        while (GHashBucket* entry = m_table[i]) {
            m_table[i] = entry->next;
            if (m_deleteKeys)
                delete entry->key;
            delete entry;
        }
    }
    gfree(m_table);
}

unsigned int GHash::hash(const char* bytes, int length)
{
    unsigned int h = 0;
    for (int i = 0; i < length; ++i)
        h = h * 17 + static_cast<unsigned char>(bytes[i]);
    return h;
}

void GHash::expand()
{
    int oldSize = m_size;
    GHashBucket** oldTable = m_table;
    m_size = 2 * m_size + 1;
    m_table = static_cast<GHashBucket**>(gmallocn(m_size, sizeof(GHashBucket*)));
    for (int i = 0; i < m_size; ++i)
        m_table[i] = nullptr;
    for (int i = 0; i < oldSize; ++i) {
        while (GHashBucket* entry = oldTable[i]) {
            oldTable[i] = entry->next;
            unsigned int h = hash(entry->key->getCString(), entry->key->getLength()) % unsigned(m_size);
            entry->next = m_table[h];
            m_table[h] = entry;
        }
    }
    gfree(oldTable);
}

void GHash::add(GString* key, void* value)
{
    if (m_length >= m_size)
        expand();
    unsigned int h = hash(key->getCString(), key->getLength()) % unsigned(m_size);
    m_table[h] = new GHashBucket{key, value, m_table[h]};
    ++m_length;
}

GHashBucket** GHash::find(const char* key, unsigned int* bucket) const
{
    *bucket = hash(key, static_cast<int>(std::strlen(key))) % unsigned(m_size);
    for (GHashBucket** link = &m_table[*bucket]; *link; link = &(*link)->next)
        if (std::strcmp((*link)->key->getCString(), key) == 0)
            return link;
    return nullptr;
}

void* GHash::lookup(const char* key) const
{
    unsigned int bucket;
    GHashBucket** link = find(key, &bucket);
    return link ? (*link)->value : nullptr;
}

void* GHash::lookup(const GString* key) const { return lookup(key->getCString()); }

void* GHash::remove(const char* key)
{
    unsigned int bucket;
    GHashBucket** link = find(key, &bucket);
    if (!link)
        return nullptr;
    GHashBucket* entry = *link;
    *link = entry->next;
    void* value = entry->value;
    if (m_deleteKeys)
        delete entry->key;
    delete entry;
    --m_length;
    return value;
}

void* GHash::remove(const GString* key) { return remove(key->getCString()); }

void GHash::startIter(GHashIter** iter) const { *iter = new GHashIter{-1, nullptr}; }

int GHash::getNext(GHashIter** iter, GString** key, void** value) const
{
    if (!*iter)
        return 0;
    if ((*iter)->entry)
        (*iter)->entry = (*iter)->entry->next;
    while (!(*iter)->entry) {
        if (++(*iter)->bucket >= m_size) {
            killIter(iter);
            return 0;
        }
        (*iter)->entry = m_table[(*iter)->bucket];
    }
    *key = (*iter)->entry->key;
    *value = (*iter)->entry->value;
    return 1;
}

void GHash::killIter(GHashIter** iter) const
{
    delete *iter;
    *iter = nullptr;
}
