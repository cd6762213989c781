/*
 * Turns a byte offset in a parameter image into a readable place for messages about images that
 * differ: the region, the row and its index, the byte within the row and the field it belongs to.
 * Each row kind has a table of byte ranges after its band items; band bytes are named by their
 * place in an item, and bytes no table covers are called reserved. FirstImageDifference finds the
 * first differing byte and describes it with both values.
 */
#include "support/image_fields.h"

#include <cstdio>

#include "model/parameter_image.h"

namespace {

struct Field {
    int from, to;  // bytes of the row, both included
    const char* name;
};

// Row bytes after the band items; the band items themselves are named by BandField.
const Field OutputFields[] = {
    {248, 248, "on"},           {249, 249, "polarity"},         {250, 251, "gain"},
    {252, 253, "delay"},        {254, 254, "equaliser mode"},   {255, 255, "speaker position"},
    {256, 257, "high-pass frequency"}, {258, 258, "high-pass type"}, {259, 259, "high-pass slope"},
    {260, 261, "low-pass frequency"},  {262, 262, "low-pass type"},  {263, 263, "low-pass slope"},
    {264, 279, "mix level"},    {280, 281, "limiter threshold"}, {282, 283, "limiter attack"},
    {284, 285, "limiter release"}, {286, 286, "spare"},         {287, 287, "link group"},
    {288, 295, "name or lock record"},
};
const Field InputFields[] = {
    {248, 248, "spare"},        {249, 249, "polarity"},         {250, 250, "equaliser mode"},
    {251, 251, "on"},           {252, 253, "delay"},            {254, 255, "gain"},
    {256, 257, "high-pass frequency"}, {258, 258, "high-pass type"}, {259, 259, "high-pass slope"},
    {260, 261, "low-pass frequency"},  {262, 262, "low-pass type"},  {263, 263, "low-pass slope"},
    {264, 264, "level"},        {265, 271, "spare"},            {272, 273, "setting A"},
    {274, 274, "setting B"},    {275, 275, "setting C"},        {276, 279, "spare"},
    {280, 287, "name"},
};
const Field MicFields[] = {
    {72, 72, "level step"},     {73, 73, "polarity"},           {74, 74, "mode"},
    {75, 75, "on"},             {76, 77, "delay"},              {78, 79, "gain"},
    {80, 81, "high-pass frequency"}, {82, 82, "high-pass type"}, {83, 83, "high-pass slope"},
    {84, 85, "low-pass frequency"},  {86, 86, "low-pass type"},  {87, 87, "low-pass slope"},
    {88, 88, "level"},          {89, 95, "spare"},              {96, 97, "setting A"},
    {98, 98, "setting B"},      {99, 99, "setting C"},          {100, 103, "spare"},
    {104, 111, "name"},
};
// Bytes 132, 133, 135, 141 and 142 fall in no range, so RowField names them reserved.
const Field EffectFields[] = {
    {120, 121, "high-pass frequency"}, {122, 122, "high-pass type"}, {123, 123, "high-pass slope"},
    {124, 125, "low-pass frequency"},  {126, 126, "low-pass type"},  {127, 127, "low-pass slope"},
    {128, 128, "parameter 1"},  {129, 129, "parameter 2"},      {130, 130, "parameter 3"},
    {131, 131, "parameter 4"},  {134, 134, "parameter 5"},      {136, 136, "parameter 6"},
    {137, 137, "parameter 7"},  {138, 138, "parameter 8"},      {139, 139, "parameter 9"},
    {140, 140, "parameter 10"}, {143, 143, "parameter 11"},     {144, 151, "name"},
};

std::string BandField(int byte)
{
    // One name per byte of a band item, so ItemSize must not exceed these eight entries; byte 2 ×
    // ItemSize + 3 gives band 3 gain code.
    static const char* const parts[] = {"frequency", "frequency", "gain code", "gain code",
                                        "bandwidth index", "bandwidth index", "slope", "kind"};
    return "band " + std::to_string(byte / ItemSize + 1) + " " + parts[byte % ItemSize];
}

template <std::size_t N>
std::string RowField(const Field (&fields)[N], int bands, int byte)
{
    // Bytes below the band area are band items; otherwise the first range holding the byte names
    // it, and any byte in no range, gaps included, is reserved.
    if (byte < bands * ItemSize) return BandField(byte);
    for (const Field& f : fields)
        if (byte >= f.from && byte <= f.to) return f.name;
    return "reserved";
}

std::string Row(const char* what, int index, int byte, const std::string& field)
{
    std::string out = what;
    // A negative index leaves the number out, for the single mic row and effect area; Row("music
    // row", 2, 251, "on") gives music row 2 byte 251 (on).
    if (index >= 0) out += " " + std::to_string(index);
    return out + " byte " + std::to_string(byte) + " (" + field + ")";
}

}  // namespace

std::string DescribeImageOffset(int offset)
{
    std::string where;
    // Regions are tested in ascending order of their start, so each branch may take the offset to
    // lie at or past the previous start; the image offset is appended in every case, outside the
    // image too.
    if (offset < 0 || offset >= ImageSize) {
        where = "outside the image";
    } else if (offset < ReservedOffset) {
        where = "preset name byte " + std::to_string(offset);
    } else if (offset < EffectOffset) {
        where = "reserved byte " + std::to_string(offset);
    } else if (offset < MicRowOffset) {
        const int b = offset - EffectOffset;
        where = Row("effect area", -1, b, RowField(EffectFields, 3, b));
    } else if (offset < InputRowOffset) {
        const int b = offset - MicRowOffset;
        where = Row("mic row", -1, b, RowField(MicFields, MicBandItemCount, b));
    } else if (offset < OutputRowOffset) {
        // Music rows lie back to back, counted from 0: offset InputRowOffset + InputRowSize + 10
        // is row 1 byte 10. Output rows are split the same way up to the image end.
        const int r = (offset - InputRowOffset) / InputRowSize, b = (offset - InputRowOffset) % InputRowSize;
        where = Row("music row", r, b, RowField(InputFields, BandItemCount, b));
    } else {
        const int r = (offset - OutputRowOffset) / OutputRowSize, b = (offset - OutputRowOffset) % OutputRowSize;
        where = Row("output row", r, b, RowField(OutputFields, BandItemCount, b));
    }
    return where + ", image offset " + std::to_string(offset);
}

std::string FirstImageDifference(const std::uint8_t* expected, const std::uint8_t* actual, int size,
                                 const std::function<bool(int)>& skip, int from)
{
    // from lets a caller go on past an earlier difference; skip may be empty, and a byte it
    // accepts is never reported even when it differs.
    for (int i = from; i < size; ++i) {
        if (expected[i] == actual[i] || (skip && skip(i))) continue;
        char values[64];
        std::snprintf(values, sizeof values, ": expected 0x%02X, got 0x%02X", expected[i], actual[i]);
        // size may cover several images end to end: byte 2 × ImageSize + 5 is reported as image 2
        // at offset 5; the image number is left out when size is one image or less.
        const int slot = i / ImageSize;
        const std::string image = size > ImageSize ? "image " + std::to_string(slot) + ", " : "";
        return image + DescribeImageOffset(i % ImageSize) + values;
    }
    // An empty string means no unskipped difference from from onward.
    return {};
}
