#include "standard_streams.hpp"

namespace complex32dynamic {

// Nothing to do: the C runtime opens the three streams itself.
void open_standard_streams() {}

} // namespace complex32dynamic
