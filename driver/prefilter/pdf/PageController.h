// The page counter of a rewrite: hands out the pages 1 to count, each once, then the end marker.
#pragma once

class PageController {
public:
    static constexpr short kEndOfPages = -2;

    // A count of 0 or less is taken as 1.
    explicit PageController(long pageCount);

    // The next page number, or kEndOfPages on this and every later call once the count is passed.
    short getPageNumber();

private:
    long long m_pageCount;
    long long m_nextPage = 1;
};
