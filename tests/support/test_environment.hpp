#pragma once
// Seams the tests share: a throw-away game folder, a fake keyboard, a fixed
// calendar date and captured output streams.
#include "base/keyboard.hpp"
#include "base/local_date.hpp"

#include <SFML/Window/Event.hpp>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

// A temporary working directory with its own Files/ tree (Files/saves/ empty).
// While it lives it is the working directory; the save list is forgotten on
// entry and exit so every test starts from the disk it prepared.
class TempGameDir {
public:
    // linkAssets: the built game's pictures, font, items, rooms and sequences are
    // linked in, so scenes that load them work; saves always start empty.
    explicit TempGameDir(bool linkAssets = true);
    ~TempGameDir();
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes a file (creating its folders) relative to the temporary directory.
    void writeFile(const std::string& relativePath, const std::string& content) const;
    std::string readFile(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

// A key event as the window hands it to the game: a press unless told otherwise.
sf::Event keyEvent(sf::Keyboard::Key key, sf::Event::EventType type = sf::Event::KeyPressed);

// Holds the given keys down for the game's keyboard while it lives. A press or
// release is also noted as its event, as if the game had been handed it, so the
// press numbers behave as in the game (a press of a key already down is a repeat).
// followsEvents: only the keys' state changes here; the test hands the events
// to the game itself, and a held key counts once its press event is noted.
class FakeKeyboard {
public:
    explicit FakeKeyboard(bool followsEvents = false);
    ~FakeKeyboard();
    void press(sf::Keyboard::Key key);
    void release(sf::Keyboard::Key key);
    void releaseAll();

private:
    std::set<sf::Keyboard::Key> held;
    bool followsEvents;
};

// Makes "today" a fixed date while it lives.
class FixedDate {
public:
    FixedDate(int day, int month, int year);
    ~FixedDate();
};

// Captures everything written to a standard stream while it lives.
class CapturedStream {
public:
    explicit CapturedStream(std::ostream& stream);
    ~CapturedStream();
    std::string text() const { return buffer.str(); }

private:
    std::ostream& stream;
    std::ostringstream buffer;   // before `previous`: the constructor redirects into it
    std::streambuf* previous;
};

// The processor time this thread has used, in seconds. Tests that check how a
// reader's time grows with its input time it with this, so that other programs
// keeping the machine busy do not count.
double threadCpuSeconds();

// Whether a test can make symbolic links: not on Windows, where making one takes a
// right a test run does not have. Tests of what the game does with links skip there.
#ifdef _WIN32
constexpr bool canMakeSymbolicLinks = false;
#else
constexpr bool canMakeSymbolicLinks = true;
#endif
