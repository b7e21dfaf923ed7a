/*
 * Hands out the HB_BUILD_ID value from the generated header as a string.
 */
#include "app/build_id.h"

#include "build_id_generated.h"

namespace app {

std::string buildId() { return HB_BUILD_ID; }

}  // namespace app
