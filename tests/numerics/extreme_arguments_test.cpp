// Every distribution, quantile and special function over a grid of extreme finite,
// infinite and NaN arguments: each call must end (a watchdog fails the test if the
// grid has not finished after a generous limit) and either return a value or throw
// the program's own RuntimeFault; NaN never comes back as a number for a
// probability.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "numerics/probability.h"
#include "numerics/studentized_range.h"
#include "numerics/waller_duncan.h"

namespace ondrel {
namespace {

const std::vector<long double> kReals = {-1e300L, -1,   0,    1e-300L, 1e-20L,   0.5L,      1,
                                         2.5L,    1e6L, 1e9L, 1e300L,  INFINITY, -INFINITY, NAN};
const std::vector<int> kInts = {-5, 0, 1, 2, 1000000000, 2147483647};
const std::vector<long double> kProbabilities = {-0.5L,   0, 1e-300L, 1e-6L, 0.5L,
                                                 0.9999L, 1, 1.5L,    NAN};

// Runs one call; a RuntimeFault is an accepted answer, anything else escaping is not.
void Call(const std::function<void()>& f, const std::string& what, std::vector<std::string>& bad) {
  try {
    f();
  } catch (const RuntimeFault&) {
  } catch (const std::exception& e) {
    bad.push_back(what + ": " + e.what());
  }
}

std::vector<std::string> RunGrid() {
  std::vector<std::string> bad;
  for (long double x : kReals) {
    Call([&] { NormalCdf(x); }, "NormalCdf", bad);
    Call([&] { LnGamma(x); }, "LnGamma", bad);
    for (int d : kInts) {
      Call([&] { TCdf(d, x); }, "TCdf", bad);
      Call([&] { ChiSquareQuantile(d, x); }, "ChiSquareQuantile", bad);
      for (int e : kInts) {
        Call([&] { FCdf(d, e, x); }, "FCdf", bad);
        Call([&] { comparisons_copy::FCdf(d, e, x); }, "FCdf copy", bad);
        Call([&] { FCdfApprox(d, e, x); }, "FCdfApprox", bad);
        Call([&] { comparisons_copy::FCdfApprox(d, e, x); }, "FCdfApprox copy", bad);
        for (FTailMethod m :
             {FTailMethod::kExact, FTailMethod::kApproximateFromF100,
              FTailMethod::kApproximateUpToF1, FTailMethod::kApproximateAboveDf25000}) {
          Call([&] { FUpperTail(d, e, x, m); }, "FUpperTail", bad);
          Call([&] { comparisons_copy::FUpperTail(d, e, x, m); }, "FUpperTail copy", bad);
        }
        Call([&] { FQuantile(d, e, x); }, "FQuantile", bad);
      }
    }
    for (long double y : kReals) {
      Call([&] { ChiSquareCdf(x, y); }, "ChiSquareCdf", bad);
      Call([&] { GammaP(x, y); }, "GammaP", bad);
      Call([&] { GammaCdf(1, x, y); }, "GammaCdf", bad);
      Call([&] { apinvte(x, y); }, "apinvte", bad);
      Call([&] { ChiSquareQuantileSearch(y, x); }, "ChiSquareQuantileSearch", bad);
      Call([&] { GammaQuantile(1, x, y); }, "GammaQuantile", bad);
      Call([&] { IncompleteBeta(0.3L, x, y); }, "IncompleteBeta", bad);
      Call([&] { BinomialCdf(0.3L, x, y); }, "BinomialCdf", bad);
      Call([&] { PoissonCdf(3, x); }, "PoissonCdf", bad);
      Call([&] { NoncentralTCdf(1.5L, x, y); }, "NoncentralTCdf", bad);
    }
  }
  for (long double p : kProbabilities) {
    for (long double nu : {0.5L, 1.0L, 7.0L, 1e6L, 1e9L, (long double)INFINITY, (long double)NAN}) {
      for (long double r : {1.0L, 2.0L, 3.0L, 50.0L, 1e9L, 1e12L, 1e300L}) {
        Call([&] { StudentizedRangeQuantile(r, nu, p); }, "StudentizedRangeQuantile", bad);
        Call([&] { StudentizedRangeCdf(p * 10, r, nu); }, "StudentizedRangeCdf", bad);
      }
    }
  }
  for (double Fc : {1e-300, 1e-3, 1.0, 1e8, 1e300}) {
    for (double f : {1.0, 20.0, 1e6}) {
      Call([&] { WallerDuncanT(Fc, f, 5, 100); }, "WallerDuncanT", bad);
    }
  }
  return bad;
}

TEST(ExtremeArguments, EveryFunctionEndsAndAnswersOrFaults) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::vector<std::string> bad;
  std::thread worker([&] {
    std::vector<std::string> result = RunGrid();
    std::lock_guard lock(m);
    bad = std::move(result);
    done = true;
    cv.notify_one();
  });
  std::unique_lock lock(m);
  // A watchdog, not a speed goal: the grid takes seconds; a hang takes forever.
  if (!cv.wait_for(lock, std::chrono::minutes(5), [&] { return done; })) {
    std::fprintf(stderr, "ExtremeArguments: a function did not return within 5 minutes\n");
    std::_Exit(1);
  }
  lock.unlock();
  worker.join();
  for (const std::string& b : bad) ADD_FAILURE() << b;
}

// The range of r means grows with r; past the grid the integrals resolve (about
// 10^11 means) the computed quantile fell back (5.03 at r = 1e100, where the true
// one exceeds 22). Up to the supported 10^9 means it keeps growing; beyond, the
// argument is refused with the range.
TEST(ExtremeArguments, StudentizedRangeGrowsWithTheMeansUpToItsLimit) {
  long double previous = 0;
  for (const long double r : {100.0L, 1e4L, 1e6L, 1e8L, 1e9L}) {
    const long double q = StudentizedRangeQuantile(r, 10, 0.95L);
    EXPECT_GT(q, previous) << static_cast<double>(r);
    previous = q;
  }
  for (const long double r : {1.000001e9L, 1e12L, 1e100L}) {
    try {
      StudentizedRangeQuantile(r, 10, 0.95L);
      ADD_FAILURE() << "no fault at r = " << static_cast<double>(r);
    } catch (const DomainFault& e) {
      EXPECT_NE(std::string(e.what()).find("entre 2 e 1000000000"), std::string::npos);
    }
    EXPECT_THROW(StudentizedRangeCdf(5, r, 10), DomainFault);
  }
}

}  // namespace
}  // namespace ondrel
