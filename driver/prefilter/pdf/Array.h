// A PDF array: a growable vector of objects with its own reference count.
#pragma once

#include "pdf/Object.h"

class Array {
public:
    // Builds the whole array from the platform value (deeply), or an empty one for null. Raises -3 when
    // an element cannot be fetched or the nesting passes the conversion limits.
    explicit Array(const platform::graphics::PdfObject* platformArray);
    ~Array();
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    int getLength() const { return length; }
    // Takes the object's payload over; the caller must not free it afterwards.
    void add(Object* element);
    // A copy of the element, objNull outside 0..length-1. Nothing in an array needs resolving, so the
    // two are the same.
    Object* get(int index, Object* destination) const;
    Object* getNF(int index, Object* destination) const;
    // Converts element `index` of the platform array into the destination.
    Object* GetCGPDFArray(int index, Object* destination) const;

    int incRef() { return ++ref; }
    int decRef() { return --ref; }

private:
    void clearElements();

    XRef* xref = nullptr;
    Object* elems = nullptr;
    int size = 0;
    int length = 0;
    int ref = 1;
    const platform::graphics::PdfObject* platformArray;
};
