// A hash table from GString keys to untyped values, chained, growing to 2n + 1 buckets when full.
//
// The table stores the caller's key strings and, when it owns keys, deletes them as entries go. Values
// always stay the caller's.
#pragma once

class GString;

struct GHashBucket;
struct GHashIter;

class GHash {
public:
    explicit GHash(bool deleteKeys = false);
    ~GHash();
    GHash(const GHash&) = delete;
    GHash& operator=(const GHash&) = delete;

    // Inserts without looking for an equal key; the table takes the key string.
    void add(GString* key, void* value);
    // The value of the most recently added entry with that key, or null.
    void* lookup(const GString* key) const;
    void* lookup(const char* key) const;
    // Unlinks that entry and gives its value; null when there is none.
    void* remove(const GString* key);
    void* remove(const char* key);

    int getLength() const { return m_length; }
    int getBucketCount() const { return m_size; }

    void startIter(GHashIter** iter) const;
    // 1 with the next entry; 0 after the last, having deleted the iterator and set it to null.
    int getNext(GHashIter** iter, GString** key, void** value) const;
    void killIter(GHashIter** iter) const;

    static unsigned int hash(const char* bytes, int length);

private:
    GHashBucket** find(const char* key, unsigned int* bucket) const;
    void expand();

    bool m_deleteKeys;
    int m_length = 0;
    int m_size = 7;
    GHashBucket** m_table;
};
