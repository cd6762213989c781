#pragma once
// The settings file as text: INI sections of "key=value" lines, in the form every earlier version
// of the program wrote (a value name's '/' as '\', other characters outside letters, digits and
// "_-." as %XX or %UXXXX; values with C escapes, quoted when they hold ';', ',' or '=' or begin
// or end with a blank, a leading '@' doubled).
//
// Reading goes line by line and a line is never more than itself: an unclosed quote ends with its
// line, a line that makes no sense is dropped, and a section header that is garbage drops only
// the values below it up to the next good header. A value in one of the typed forms
// ("@Variant(...)", "@ByteArray(...)" and the like) is never decoded: the line counts as damaged.
// Whatever was dropped or looked damaged leaves the text not Clean(), so the caller can keep the
// file before writing over it.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One value: its full path (the section's key path, then the value name, joined by '/'; a value
// of the top level has no section) and its text.
struct SettingsEntry {
    std::string path;
    std::string value;
};

class SettingsText {
public:
    static SettingsText Parse(std::string_view bytes);
    // The whole file: sections in the order they first appear, each value on its line.
    std::string Print() const;

    // False when any line was dropped or looked damaged.
    bool Clean() const { return clean_; }
    bool Empty() const { return entries_.empty(); }
    const std::vector<SettingsEntry>& Entries() const { return entries_; }

    // Null when the path holds no value.
    const std::string* Find(const std::string& path) const;
    void Set(const std::string& path, std::string value);
    // True when the path held a value.
    bool Remove(const std::string& path);
    // Removes the value at prefix and every value below it; true when anything went.
    bool RemoveTree(const std::string& prefix);
    // True when some value lies below prefix.
    bool HasBelow(const std::string& prefix) const;
    void Clear();

private:
    void Reindex();

    std::vector<SettingsEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    bool clean_ = true;
};
