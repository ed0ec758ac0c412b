// The page classes of the sequence table, by sequence number: each later part of the assistant
// registers its pages here, and the sequencer creates a fresh page of the registered class whenever a
// number is reached.
//
// The table fixes which class each number from 3 to 70 names (classNameForSequence()); a number gets a
// page only once a factory of that class is registered. Registration and look-up are thread-safe.
#pragma once

#include <torvane/ZULBaseViewController.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZULPageRegistry {
public:
    using Factory = std::function<std::shared_ptr<ZULBaseViewController>()>;

    static constexpr unsigned firstPageSequence = 3;
    static constexpr unsigned lastPageSequence = 70;
    static constexpr unsigned endSequence = 71;

    // The class the sequence table names for `sequence`; nothing outside 3 to 70.
    static std::optional<std::string> classNameForSequence(unsigned sequence);

    // Registers the factory of `className` (replacing an earlier one). Factories of classes the table
    // does not name are kept too, for tests of pages built on the shell.
    static void registerPage(std::string className, Factory factory);
    // Registers a factory for the class of `sequence` (tests put small pages in place of later ones).
    static void registerPage(unsigned sequence, Factory factory);
    template <class Page> static void registerPage(std::string className);
    static void unregisterPage(std::string_view className);
    static void unregisterAll();

    // A new page for `sequence` (made by its factory, its sequence set); nullptr for a number without a
    // class or a class without a factory.
    static std::shared_ptr<ZULBaseViewController> makePage(unsigned sequence);
};

template <class Page> void ZULPageRegistry::registerPage(std::string className)
{
    registerPage(std::move(className), [] { return Page::template make<Page>(); });
}
