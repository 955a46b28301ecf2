/*
 * Holds the run's shared random generator, built on first use.
 */
#include "gui/app/run_time_random.h"

namespace ondrel::gui {

RandomSource& RunTimeRandom() {
  static RandomSource source;
  return source;
}

}  // namespace ondrel::gui
