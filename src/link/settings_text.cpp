#include "link/settings_text.h"

#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point at i (advanced past it); a byte that starts no valid UTF-8 sequence gives
// Replacement and sets bad.
char32_t NextCodePoint(std::string_view s, std::size_t& i, bool& bad)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07, least = 0x10000;
    else {
        bad = true;
        return Replacement;
    }
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
            bad = true;
            return Replacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        bad = true;
        return Replacement;
    }
    i = j;
    return cp;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HexRun(std::string_view s, std::size_t at, std::size_t count, unsigned& value)
{
    if (at + count > s.size()) return false;
    value = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int d = HexDigit(s[at + k]);
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return true;
}

const char Hex[] = "0123456789ABCDEF";

void AppendUnitEscape(std::string& out, unsigned unit)
{
    out += "%U";
    for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(unit >> shift) & 0xF];
}

// A key path as written: '/' as '\'; letters, digits and "_-." as they are; every other character
// as %XX (up to U+00FF) or %UXXXX (each UTF-16 unit).
std::string EscapeKey(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '/') {
            out += '\\';
            ++i;
            continue;
        }
        bool bad = false;
        const char32_t cp = NextCodePoint(path, i, bad);
        if (cp <= 0xFF) {
            out += '%';
            out += Hex[cp >> 4];
            out += Hex[cp & 0xF];
        } else if (cp <= 0xFFFF) {
            AppendUnitEscape(out, cp);
        } else {
            AppendUnitEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnitEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// The key path a written key stands for; false when the text cannot be a key (empty, a control
// character, not UTF-8).
bool UnescapeKey(std::string_view raw, std::string& out)
{
    out.clear();
    if (raw.empty()) return false;
    for (std::size_t i = 0; i < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c >= 0x80) {
            const std::size_t from = i;
            bool bad = false;
            NextCodePoint(raw, i, bad);
            if (bad) return false;
            out.append(raw.substr(from, i - from));
            continue;
        }
        unsigned v = 0;
        if (c == '\\') {
            out += '/';
            ++i;
        } else if (c == '%' && i + 1 < raw.size() && raw[i + 1] == 'U' && HexRun(raw, i + 2, 4, v)) {
            i += 6;
            unsigned low = 0;
            if (v >= 0xD800 && v <= 0xDBFF && i + 1 < raw.size() && raw[i] == '%' && raw[i + 1] == 'U' &&
                HexRun(raw, i + 2, 4, low) && low >= 0xDC00 && low <= 0xDFFF) {
                i += 6;
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, v);
        } else if (c == '%' && HexRun(raw, i + 1, 2, v)) {
            AppendUtf8(out, v);
            i += 3;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return true;
}

// The C escapes a value is written with (the zero stands for itself only when written).
constexpr char Escapes[][2] = {{'\0', '0'}, {'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'},
                               {'\t', 't'}, {'\v', 'v'}, {'"', '"'}, {'\\', '\\'}};

char EscapeLetter(char c)
{
    for (const auto& e : Escapes)
        if (e[0] == c) return e[1];
    return 0;
}

// The character an escape letter stands for; 0 for none (the zero is an octal escape).
char EscapedChar(char letter)
{
    for (const auto& e : Escapes)
        if (e[1] == letter && e[0] != 0) return e[0];
    return 0;
}

// A value as written: C escapes for control characters, '"' and '\' (a hex digit right after
// a \0 or \x escape is escaped too, so it does not join it); in quotes when it holds ';', ','
// or '=' or begins or ends with a blank. A value holding a zero byte goes as "@String(...)", and
// one that begins with '@' gets a second '@', so that no text ever reads as a typed value.
std::string EscapeValue(const std::string& value)
{
    std::string text;
    if (value.find('\0') != std::string::npos) text = "@String(" + value + ")";
    else if (!value.empty() && value[0] == '@') text = "@" + value;
    else text = value;

    std::string out;
    out.reserve(text.size() + 2);
    bool quotes = false;
    bool escapeHex = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ';' || c == ',' || c == '=') quotes = true;
        if (escapeHex && HexDigit(ch) >= 0) {
            out += "\\x";
            out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 0xF];
            continue;
        }
        escapeHex = false;
        if (const char letter = EscapeLetter(ch)) {
            out += '\\';
            out += letter;
            escapeHex = c == 0;
        } else if (c <= 0x1F) {
            out += "\\x";
            if (c >= 0x10) out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 0xF];
            escapeHex = true;
        } else {
            out += ch;
        }
    }
    if (quotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

enum class ValueRead { Plain, Damaged, Typed };

void AppendUnit(std::string& out, unsigned unit) { AppendUtf8(out, unit & 0xFFFF); }

void ChopBlanks(std::string& s, std::size_t limit)
{
    while (s.size() > limit && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// "@@..." stands for "@..." and "@String(...)" for its text; any other "@Name(" is a typed value
// (a serialised object, a byte array, a rectangle...) that is never decoded: false.
bool Untype(std::string& s)
{
    if (s.empty() || s[0] != '@') return true;
    if (s.size() >= 2 && s[1] == '@') {
        s.erase(0, 1);
        return true;
    }
    if (s.size() >= 9 && s.compare(0, 8, "@String(") == 0 && s.back() == ')') {
        s = s.substr(8, s.size() - 9);
        return true;
    }
    if (s == "@Invalid()") {
        s.clear();
        return true;
    }
    std::size_t k = 1;
    while (k < s.size() && ((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= 'A' && s[k] <= 'Z'))) ++k;
    return !(k > 1 && k < s.size() && s[k] == '(');
}

// The text of a written value. Blanks before it are skipped and blanks after it dropped unless
// quoted; commas outside quotes make a list, read as one text joined by ", ". An unclosed quote
// ends with the line.
ValueRead UnescapeValue(std::string_view raw, std::string& out)
{
    bool damaged = false;
    bool list = false;
    bool inQuotes = false;
    bool quoted = false;
    std::vector<std::string> parts;
    std::string cur;
    std::size_t chopLimit = 0;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
        chopLimit = cur.size();
    };
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size()) break;
            const char e = raw[i++];
            switch (e) {
            case '?':
            case '\'': cur += e; break;
            case 'x': {
                unsigned unit = 0;
                bool any = false;
                for (int d; i < raw.size() && (d = HexDigit(raw[i])) >= 0; ++i, any = true)
                    unit = ((unit << 4) | static_cast<unsigned>(d)) & 0xFFFF;
                if (any) AppendUnit(cur, unit);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned unit = static_cast<unsigned>(e - '0');
                    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; ++i)
                        unit = (unit * 8 + static_cast<unsigned>(raw[i] - '0')) & 0xFFFF;
                    AppendUnit(cur, unit);
                } else if (const char plain = EscapedChar(e)) {
                    cur += plain;
                }
                break;  // any other escaped character is dropped
            }
            chopLimit = cur.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted) ChopBlanks(cur, chopLimit);
            parts.push_back(std::move(cur));
            cur.clear();
            quoted = false;
            list = true;
            ++i;
            skipBlanks();
        } else {
            // The program escapes every control character; a raw one is damage, though kept.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') damaged = true;
            cur += c;
            ++i;
        }
    }
    if (inQuotes) damaged = true;
    if (!quoted) ChopBlanks(cur, chopLimit);
    if (!list) {
        if (!Untype(cur)) return ValueRead::Typed;
        out = std::move(cur);
        return damaged ? ValueRead::Damaged : ValueRead::Plain;
    }
    parts.push_back(std::move(cur));
    out.clear();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!Untype(parts[k])) return ValueRead::Typed;
        if (k) out += ", ";
        out += parts[k];
    }
    return damaged ? ValueRead::Damaged : ValueRead::Plain;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    s = TrimLeft(s);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The section a header names: "General" is the top level, "%General" a section of that name.
bool SectionPath(std::string_view raw, std::string& path)
{
    raw = Trim(raw);
    if (raw == "General") {
        path.clear();
        return true;
    }
    if (raw == "%General") {
        path = "General";
        return true;
    }
    return UnescapeKey(raw, path);
}

// A good header at the end of a line that is no value: garbage whose line break was lost.
bool TrailingHeader(std::string_view line, std::string& section)
{
    line = Trim(line);
    const std::size_t open = line.rfind('[');
    if (line.empty() || line.back() != ']' || open == std::string_view::npos) return false;
    return SectionPath(line.substr(open + 1, line.size() - open - 2), section);
}

// The section of a path as written: the text before its first '/', when there is some before it
// and some after it (a key is never empty).
std::string_view SectionOf(std::string_view path)
{
    const std::size_t slash = path.find('/');
    return slash == std::string_view::npos || slash + 1 == path.size() ? std::string_view() : path.substr(0, slash);
}

}  // namespace

SettingsText SettingsText::Parse(std::string_view bytes)
{
    SettingsText text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string section;
    bool sectionGood = true;
    std::string key;
    std::string value;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = TrimLeft(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty()) text.clean_ = false;
            sectionGood = SectionPath(line.substr(1, close == std::string_view::npos ? close : close - 1), section);
            if (!sectionGood) text.clean_ = false;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && UnescapeKey(Trim(line.substr(0, eq)), key)) {
            if (!sectionGood) {
                text.clean_ = false;  // below a header that named nothing
                continue;
            }
            const ValueRead read = UnescapeValue(line.substr(eq + 1), value);
            if (read != ValueRead::Plain) text.clean_ = false;
            if (read == ValueRead::Typed) continue;
            text.Set(section.empty() ? key : section + '/' + key, std::move(value));
            continue;
        }
        text.clean_ = false;
        std::string name;
        if (TrailingHeader(line, name)) {
            section = std::move(name);
            sectionGood = true;
        }
    }
    return text;
}

std::string SettingsText::Print() const
{
    // Sections in the order they first appear; a path with no section part belongs to the top.
    std::vector<std::string_view> sections;
    std::vector<std::vector<std::size_t>> members;
    std::unordered_map<std::string_view, std::size_t> numbers;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string_view section = SectionOf(entries_[i].path);
        const auto [at, added] = numbers.emplace(section, sections.size());
        if (added) {
            sections.push_back(section);
            members.emplace_back();
        }
        members[at->second].push_back(i);
    }
    std::string out;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (s) out += '\n';
        if (sections[s].empty()) out += "[General]\n";
        else if (sections[s] == "General") out += "[%General]\n";
        else out += "[" + EscapeKey(sections[s]) + "]\n";
        for (std::size_t i : members[s]) {
            const std::string& path = entries_[i].path;
            const std::string_view key =
                sections[s].empty() ? std::string_view(path) : std::string_view(path).substr(sections[s].size() + 1);
            out += EscapeKey(key);
            out += '=';
            out += EscapeValue(entries_[i].value);
            out += '\n';
        }
    }
    return out;
}

const std::string* SettingsText::Find(const std::string& path) const
{
    const auto it = index_.find(path);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
}

void SettingsText::Set(const std::string& path, std::string value)
{
    const auto it = index_.find(path);
    if (it != index_.end()) {
        entries_[it->second].value = std::move(value);
        return;
    }
    index_.emplace(path, entries_.size());
    entries_.push_back({path, std::move(value)});
}

bool SettingsText::Remove(const std::string& path)
{
    const auto it = index_.find(path);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    return true;
}

namespace {

bool Below(const std::string& path, const std::string& prefix)
{
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/';
}

}  // namespace

bool SettingsText::RemoveTree(const std::string& prefix)
{
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [&](const SettingsEntry& e) { return e.path == prefix || Below(e.path, prefix); });
    if (entries_.size() == before) return false;
    Reindex();
    return true;
}

bool SettingsText::HasBelow(const std::string& prefix) const
{
    for (const SettingsEntry& e : entries_)
        if (Below(e.path, prefix)) return true;
    return false;
}

void SettingsText::Clear()
{
    entries_.clear();
    index_.clear();
}

void SettingsText::Reindex()
{
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].path, i);
}
