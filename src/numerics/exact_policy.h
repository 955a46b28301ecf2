#pragma once

// The error policy of the Boost.Math calls behind the distribution functions: no
// exception of Boost's own and nothing written anywhere; a domain error comes back
// as NaN and an overflow as infinity, which the callers turn into the program's
// own faults (checked_math.h) before any value leaves the library.
#include <boost/math/policies/policy.hpp>

namespace ondrel::numerics_detail {

using ExactPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::promote_double<false>>;

}  // namespace ondrel::numerics_detail
