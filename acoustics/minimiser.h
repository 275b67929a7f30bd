#pragma once

#include <atomic>
#include <functional>
#include <vector>

// Where `deviation` is least between `lower` and `upper`, without its
// derivatives: NLopt's BOBYQA (its Subplex for one variable) from `x`,
// steps first of `step`, until they are below `tolerance`, in at most
// `evaluations`; `x` becomes the best point found. NLopt is loaded the first
// time it is asked for: linked, its library would be searched for every
// symbol the program looks up as it starts. Where it cannot be had, `x`
// stays as it was and the answer is false. It ends early once `stop` is set.
bool minimise(const std::function<double(const double*)>& deviation, std::vector<double>& x,
              const std::vector<double>& lower, const std::vector<double>& upper, double step,
              double tolerance, int evaluations, const std::atomic<bool>& stop);
