#include "model/ui_text.h"

#include <opencc/opencc.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "model/shared_state.h"

namespace {

// One OpenCC converter, opened on first use. The tables ship with OpenCC; the library's own
// search comes first, then the usual install folders. Without a table the text stays as it is.
class ChineseConverter {
public:
    explicit ChineseConverter(const char* config) : config_(config) {}
    ~ChineseConverter() {
        if (opened_ && handle_ != failed()) opencc_close(handle_);
    }
    ChineseConverter(const ChineseConverter&) = delete;
    ChineseConverter& operator=(const ChineseConverter&) = delete;

    std::string Convert(std::string_view text) {
        if (text.empty()) return {};
        std::lock_guard<std::mutex> hold(lock_);
        Open();
        if (handle_ == failed()) return std::string(text);
        char* converted = opencc_convert_utf8(handle_, text.data(), text.size());
        if (converted == nullptr) return std::string(text);
        std::string result(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

    bool Available() {
        std::lock_guard<std::mutex> hold(lock_);
        Open();
        return handle_ != failed();
    }

private:
    static opencc_t failed() { return reinterpret_cast<opencc_t>(-1); }

    void Open() {
        if (opened_) return;
        opened_ = true;
        std::string candidates[4];
        int count = 0;
        if (const char* folder = std::getenv("VOXA_OPENCC_DIR"); folder != nullptr && *folder != '\0')
            candidates[count++] = std::string(folder) + "/" + config_;
        candidates[count++] = config_;
        candidates[count++] = std::string("/usr/share/opencc/") + config_;
        candidates[count++] = std::string("/usr/local/share/opencc/") + config_;
        for (int i = 0; i < count; ++i) {
            handle_ = opencc_open(candidates[i].c_str());
            if (handle_ != failed()) return;
        }
    }

    const char* config_;
    std::mutex lock_;
    bool opened_ = false;
    opencc_t handle_ = failed();
};

// Made at the first use and never destroyed: a thread still at work when the program ends (a
// link thread left to end on its own) may convert after the statics made later than the program's
// list of such threads have gone, which they do first when the program ends through exit().
ChineseConverter& ToTraditional() {
    static ChineseConverter& converter = *new ChineseConverter("s2t.json");
    return converter;
}

ChineseConverter& ToSimplified() {
    static ChineseConverter& converter = *new ChineseConverter("t2s.json");
    return converter;
}

}  // namespace

std::string SimplifiedToTraditional(std::string_view text) { return ToTraditional().Convert(text); }
std::string TraditionalToSimplified(std::string_view text) { return ToSimplified().Convert(text); }
bool TraditionalTextAvailable() { return ToTraditional().Available(); }

std::string UiText(std::string_view simplified) {
    if (LanguageFlag.load() == 1) return std::string(simplified);
    // The converted text is used as it stands: nothing in it is interpreted, so "%" stays "%".
    return SimplifiedToTraditional(simplified);
}

int LanguageFromLocale(std::string_view name) {
    if (name.size() < 2 || name[0] != 'z' || name[1] != 'h') return 0;
    if (name.size() > 2 && name[2] != '_' && name[2] != '-' && name[2] != '.') return 0;
    auto has = [name](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (has("Hant") || has("TW") || has("HK") || has("MO")) return 2;
    return 1;
}
