// The scenario script parser and binder: any text is parsed and bound (never run); errors are
// fine, a crash or a sanitizer report is not.
#include "FuzzFiles.h"

#include "app/scenario/Runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const app::scenario::Runner runner(app::scenario::RunOptions{});
    const app::scenario::Script script = runner.prepare(fuzz::asText(data, size), "fuzz.scn");
    (void)script;
    return 0;
}
