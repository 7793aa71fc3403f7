// The daily bonus's stored last-claim moment: any text is decoded in a few zones; a text that
// decodes encodes back to the same value. A crash, a sanitizer report or a failed round trip
// is a finding.
#include "FuzzFiles.h"

#include "game/presentation/LastClaimTime.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::asText(data, size));
    for (const int offset : {-720, -480, 0, 60, 330, 840}) {
        const std::optional<std::int64_t> utc = game::lastclaim::decode(text, offset);
        if (!utc)
            continue;
        const std::int64_t value = game::lastclaim::encodeValue(*utc);
        if (game::lastclaim::decode(std::to_string(value), offset) != utc)
            std::abort();
    }
    return 0;
}
