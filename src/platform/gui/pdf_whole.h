#pragma once
// Whether a PDF file was written to its end. A printer that runs out of disk half-way through its
// file still says it printed, so a printed file is checked before it replaces anything: the
// header, the end marker, the cross-reference table where startxref points, every object that
// table lists found at its offset, and the trailer after it. Needs no PDF library.
#include <cstddef>
#include <cstdint>
#include <vector>

bool PdfIsWhole(const std::uint8_t* data, std::size_t size);
inline bool PdfIsWhole(const std::vector<std::uint8_t>& bytes) { return PdfIsWhole(bytes.data(), bytes.size()); }
