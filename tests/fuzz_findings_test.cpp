// Inputs on which the search and drawing fuzz targets found a fault, kept in data/bad and
// replayed through the targets' own bodies: each hung, overflowed or broke a rule before its
// mend. A broken rule aborts the test with its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/drawing_fuzzing.h"
#include "fuzz/search_fuzzing.h"

namespace {

struct Finding {
  const char* file;
  void (*body)(const uint8_t*, size_t);
  const char* fault;
};

TEST(FuzzFindings, ReplayThroughTheirTargets) {
  const Finding findings[] = {
      {"classic_search_unknown_element.bin", chemdesk_fuzz::FuzzClassicSearch,
       "a table with an atom of element 0 did not contain itself"},
      {"classic_search_ten_different_neighbours.bin", chemdesk_fuzz::FuzzClassicSearch,
       "10! arrangements of one atom's neighbours: seconds for one search"},
      {"classic_search_duplicate_neighbour_entry.bin", chemdesk_fuzz::FuzzClassicSearch,
       "a neighbour listed twice counted as a plain table that must contain itself"},
      {"complete_match_eleven_atoms_for_ten.bin", chemdesk_fuzz::FuzzCompleteMatch,
       "eleven interchangeable atoms for ten places: 10! arrangements before the miss"},
      {"draw_structure_negative_font_size.bin", chemdesk_fuzz::FuzzDrawing,
       "bond ends pushed outward past the pixel range, overflowing a difference"},
      {"draw_structure_infinite_atom_in_a_box_upside_down.bin", chemdesk_fuzz::FuzzDrawing,
       "labels at -infinity shrank the box past the int32 range"},
      {"draw_structure_clip_at_the_int32_end.bin", chemdesk_fuzz::FuzzDrawing,
       "clip rectangle inset overflowing at the end of the int32 range"},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(std::string(f.file) + ": " + f.fault);
    std::ifstream in(std::string(CHEMDESK_TEST_DATA "/bad/") + f.file, std::ios::binary);
    ASSERT_TRUE(in) << f.file;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    f.body(bytes.data(), bytes.size());
  }
}

}  // namespace
