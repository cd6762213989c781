#pragma once
// The three descriptive header objects of the preset files ("kld", "client", "data_info"). Their
// values are kept between files: every read takes them over from the file it reads (also from one
// it then refuses), and every write writes the values held at that moment. Only the brand code
// and the machine type are ever checked.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

struct cJSON;

// The nine texts of "kld" and "client", in key order.
constexpr int CompanyKeyCount = 9;
extern const std::array<const char*, CompanyKeyCount> CompanyKeys;
using CompanyHeader = std::array<std::string, CompanyKeyCount>;
constexpr int CompanyBrandKey = 0;  // "company_brand"

// The nineteen values of "data_info", in key order.
enum class InfoKind { Text, Integer, Flag };
struct InfoValue {
    std::string text;  // Text values
    int number = 0;    // Integer and Flag values
};
constexpr int DataInfoKeyCount = 19;
struct DataInfoKey {
    const char* name;
    InfoKind kind;
};
extern const std::array<DataInfoKey, DataInfoKeyCount> DataInfoKeys;
using DataInfoHeader = std::array<InfoValue, DataInfoKeyCount>;
constexpr int InfoMachineType = 11;  // "data_machine_type"
constexpr int InfoUploadTime = 14;   // "data_upload_time"

CompanyHeader DefaultKldHeader();
CompanyHeader DefaultClientHeader();
DataInfoHeader DefaultDataInfo();

// "%4d-%02d-%02d %02d:%02d:%02d" of a local time.
std::string FormatUploadTime(const std::tm& time);

// Adds the header object `key` to root.
void AddCompanyHeader(cJSON* root, const char* key, const CompanyHeader& header);
void AddDataInfo(cJSON* root, const DataInfoHeader& info);
// Reads a header object; false, header unchanged, when the object lacks a key or a value has the
// wrong JSON type ("data_encryption_bool" takes any type: true is 1, everything else 0).
bool ReadCompanyHeader(const cJSON* object, CompanyHeader& header);
bool ReadDataInfo(const cJSON* object, DataInfoHeader& info);
