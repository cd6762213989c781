/*
 * Builds and reads the three descriptive header objects of the preset files with cJSON. The key
 * tables fix both the order of the values in a CompanyHeader or DataInfoHeader and the JSON key
 * each index is written under, so the writers and readers loop over the same indexes. The Default
 * functions give the starting values of a CPresetJsonFile. AddCompanyHeader and AddDataInfo emit
 * the held values. ReadCompanyHeader and ReadDataInfo fill a local copy and hand it over only when
 * every key was found with the right type.
 */
#include "presets/preset_headers.h"

#include <cjson/cJSON.h>

#include <cstdio>

#include "model/shared_state.h"
#include "model/ui_text.h"

// Index i names header[i] of a CompanyHeader, so this order must match the values in
// DefaultKldHeader and DefaultClientHeader; entry 0 is the one CompanyBrandKey picks out.
const std::array<const char*, CompanyKeyCount> CompanyKeys = {
    "company_brand", "company_briefing_en", "company_briefing_zh", "company_contacts", "company_name",
    "company_qq",    "company_tel",         "company_web",         "company_weixin"};

// Each entry's kind decides how AddDataInfo writes the value and how ReadDataInfo checks it;
// InfoMachineType (11) and InfoUploadTime (14) index into this order, so inserting a key shifts
// them.
const std::array<DataInfoKey, DataInfoKeyCount> DataInfoKeys = {{
    {"data_android_version", InfoKind::Text},
    {"data_car_brand", InfoKind::Text},
    {"data_car_type", InfoKind::Text},
    {"data_eff_briefing", InfoKind::Text},
    {"data_encryption_bool", InfoKind::Flag},
    {"data_encryption_byte", InfoKind::Integer},
    {"data_group_name", InfoKind::Text},
    {"data_group_num", InfoKind::Integer},
    {"data_head_data", InfoKind::Integer},
    {"data_ios_version", InfoKind::Text},
    {"data_json_version", InfoKind::Text},
    {"data_machine_type", InfoKind::Text},
    {"data_mcu_version", InfoKind::Text},
    {"data_pc_version", InfoKind::Text},
    {"data_upload_time", InfoKind::Text},
    {"data_user_info", InfoKind::Text},
    {"data_user_mailbox", InfoKind::Text},
    {"data_user_name", InfoKind::Text},
    {"data_user_tel", InfoKind::Text},
}};

// The maker's and the user's details are placeholders: the program knows neither.
CompanyHeader DefaultKldHeader()
{
    // The values follow CompanyKeys order, so the first is written as "company_brand" and the
    // third as "company_briefing_zh".
    return {"KLD", "Car audio signal processors", "车载音频处理器", "Service", "Maker",
            "00000000", "000-00000000", "www.example.com", "KLD"};
}

// The first value is this header's "company_brand", which TakeHeaders compares with brandCode on
// every read; a read replaces the whole header with the file's own.
CompanyHeader DefaultClientHeader()
{
    return {"17", "WQ", "VOXA", "000-00000000", "VOXA", "QQ", "000-00000000", "www.example.com", "WEIXIN"};
}

DataInfoHeader DefaultDataInfo()
{
    DataInfoHeader info{};
    // One text per key in DataInfoKeys order; the entries for the Integer and Flag keys (indexes
    // 4, 5, 7 and 8) are empty because those keys are written from number, and the upload time
    // (14) is stamped by AddHeaders at each write.
    const char* texts[DataInfoKeyCount] = {
        "1.0.0", "2016-02-30", "Sedan", "木吉他", "", "", "Share", "", "", "1.0.0", "KLD-JSON_V1.00",
        MachineTypeName, FirmwareVersionCode, PcVersionCode, "", "CN", "", "User", "00000000000"};
    for (int i = 0; i < DataInfoKeyCount; ++i) info[static_cast<std::size_t>(i)].text = texts[i];
    // Only this number is set; the other Integer entries (indexes 5 and 7) keep 0 from
    // value-initialisation.
    info[8].number = 94;  // "data_head_data"
    return info;
}

std::string FormatUploadTime(const std::tm& t)
{
    // tm_year counts years since 1900 and tm_mon months from 0, so both are shifted before
    // printing; snprintf cuts anything past the buffer instead of overrunning it.
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

void AddCompanyHeader(cJSON* root, const char* key, const CompanyHeader& header)
{
    // One string per key in CompanyKeys order; the readers look keys up by name, so the order
    // matters only for the printed text.
    cJSON* object = cJSON_AddObjectToObject(root, key);
    for (int i = 0; i < CompanyKeyCount; ++i)
        cJSON_AddStringToObject(object, CompanyKeys[static_cast<std::size_t>(i)], header[static_cast<std::size_t>(i)].c_str());
}

void AddDataInfo(cJSON* root, const DataInfoHeader& info)
{
    cJSON* object = cJSON_AddObjectToObject(root, "data_info");
    for (int i = 0; i < DataInfoKeyCount; ++i) {
        const DataInfoKey& key = DataInfoKeys[static_cast<std::size_t>(i)];
        const InfoValue& value = info[static_cast<std::size_t>(i)];
        // Only the InfoValue member that matches the key's kind is written; the other member is
        // ignored.
        switch (key.kind) {
        case InfoKind::Text: cJSON_AddStringToObject(object, key.name, value.text.c_str()); break;
        case InfoKind::Integer: cJSON_AddNumberToObject(object, key.name, value.number); break;
        case InfoKind::Flag: cJSON_AddFalseToObject(object, key.name); break;  // whatever the lock state
        }
    }
}

namespace {

bool ReadText(const cJSON* object, const char* key, std::string& text)
{
    const cJSON* item = cJSON_GetObjectItem(object, key);
    // A missing key gives a null item, which cJSON_IsString rejects; text is left untouched on
    // failure.
    if (!cJSON_IsString(item) || item->valuestring == nullptr) return false;
    text = item->valuestring;
    return true;
}

}  // namespace

bool ReadCompanyHeader(const cJSON* object, CompanyHeader& header)
{
    if (!cJSON_IsObject(object)) return false;
    // Reading into a local copy keeps header unchanged when a later key is missing, even after
    // earlier keys were read.
    CompanyHeader read;
    for (int i = 0; i < CompanyKeyCount; ++i)
        if (!ReadText(object, CompanyKeys[static_cast<std::size_t>(i)], read[static_cast<std::size_t>(i)])) return false;
    header = std::move(read);
    return true;
}

bool ReadDataInfo(const cJSON* object, DataInfoHeader& info)
{
    if (!cJSON_IsObject(object)) return false;
    // As in ReadCompanyHeader, info changes only once all nineteen keys have passed.
    DataInfoHeader read{};
    for (int i = 0; i < DataInfoKeyCount; ++i) {
        const DataInfoKey& key = DataInfoKeys[static_cast<std::size_t>(i)];
        InfoValue& value = read[static_cast<std::size_t>(i)];
        const cJSON* item = cJSON_GetObjectItem(object, key.name);
        switch (key.kind) {
        case InfoKind::Text:
            if (!ReadText(object, key.name, value.text)) return false;
            break;
        case InfoKind::Integer:
            if (!cJSON_IsNumber(item)) return false;
            // valueint is the integer cJSON keeps beside the double, so a value such as 94.7
            // arrives as 94.
            value.number = item->valueint;
            break;
        case InfoKind::Flag:
            // Any JSON type passes as long as the key exists; only true maps to 1.
            if (item == nullptr) return false;
            value.number = cJSON_IsTrue(item) ? 1 : 0;
            break;
        }
    }
    info = std::move(read);
    return true;
}
