/*
 * Binds NLopt at run time and minimises a caller's function of x within bounds. library() opens
 * the library once and looks up each function, and Library::loaded tells whether all of them were
 * found. minimise then builds an optimiser, BOBYQA for two or more variables and Subplex for one,
 * and sets the bounds, tolerance, evaluation cap and initial step. It hands a Trial through
 * NLopt's user-data pointer so that the callback can evaluate the deviation and force a stop once
 * the flag is set. It returns false only when the library or the optimiser cannot be had.
 */
#include "minimiser.h"

#include <nlopt.h>

#include <dlfcn.h>

namespace {

// The functions of NLopt's library that the minimiser calls.
struct Library
{
    decltype(&nlopt_create) create = nullptr;
    decltype(&nlopt_destroy) destroy = nullptr;
    decltype(&nlopt_set_lower_bounds) setLowerBounds = nullptr;
    decltype(&nlopt_set_upper_bounds) setUpperBounds = nullptr;
    decltype(&nlopt_set_min_objective) setMinObjective = nullptr;
    decltype(&nlopt_set_xtol_abs1) setTolerance = nullptr;
    decltype(&nlopt_set_maxeval) setEvaluations = nullptr;
    decltype(&nlopt_set_initial_step1) setStep = nullptr;
    decltype(&nlopt_optimize) optimize = nullptr;
    decltype(&nlopt_force_stop) forceStop = nullptr;

    // All ten must be found; one missing symbol makes the whole library count as absent.
    bool loaded() const
    {
        return create && destroy && setLowerBounds && setUpperBounds && setMinObjective &&
               setTolerance && setEvaluations && setStep && optimize && forceStop;
    }
};

template <typename Function> void find(void* handle, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
}

// Loaded once, by whichever thread first asks; the library stays loaded.
const Library& library()
{
    // A static local set up by a lambda runs once even when threads race. After a failed dlopen it
    // stays all null, so loading is never retried.
    static const Library loaded = [] {
        Library nlopt;
        void* handle = dlopen("libnlopt.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nlopt;
        find(handle, nlopt.create, "nlopt_create");
        find(handle, nlopt.destroy, "nlopt_destroy");
        find(handle, nlopt.setLowerBounds, "nlopt_set_lower_bounds");
        find(handle, nlopt.setUpperBounds, "nlopt_set_upper_bounds");
        find(handle, nlopt.setMinObjective, "nlopt_set_min_objective");
        find(handle, nlopt.setTolerance, "nlopt_set_xtol_abs1");
        find(handle, nlopt.setEvaluations, "nlopt_set_maxeval");
        find(handle, nlopt.setStep, "nlopt_set_initial_step1");
        find(handle, nlopt.optimize, "nlopt_optimize");
        find(handle, nlopt.forceStop, "nlopt_force_stop");
        return nlopt;
    }();
    return loaded;
}

} // namespace

// What NLopt hands each trial back: the deviation, and how to stop.
struct Trial
{
    const std::function<double(const double*)>& deviation;
    const std::atomic<bool>& stop;
    const Library& nlopt;
    // Kept so the callback can force-stop the very run it belongs to.
    nlopt_opt opt;
};

bool minimise(const std::function<double(const double*)>& deviation, std::vector<double>& x,
              const std::vector<double>& lower, const std::vector<double>& upper, double step,
              double tolerance, int evaluations, const std::atomic<bool>& stop)
{
    const Library& nlopt = library();
    if (!nlopt.loaded())
        return false;
    const auto count = unsigned(x.size());
    nlopt_opt opt = nlopt.create(count > 1 ? NLOPT_LN_BOBYQA : NLOPT_LN_SBPLX, count);
    if (!opt)
        return false;
    nlopt.setLowerBounds(opt, lower.data());
    nlopt.setUpperBounds(opt, upper.data());
    // The callback points at this stack object, so it must outlive optimize().
    Trial trial{deviation, stop, nlopt, opt};
    nlopt.setMinObjective(
        opt,
        [](unsigned, const double* at, double*, void* data) {
            const Trial& trial = *static_cast<const Trial*>(data);
            // The flag is read at each evaluation. This evaluation still returns its value, and
            // optimize() ends afterwards.
            if (trial.stop)
                trial.nlopt.forceStop(trial.opt);
            return trial.deviation(at);
        },
        &trial);
    nlopt.setTolerance(opt, tolerance);
    nlopt.setEvaluations(opt, evaluations);
    nlopt.setStep(opt, step);
    double least = 0;
    // Whatever it ends with, x is the best point it found.
    nlopt.optimize(opt, x.data(), &least);
    nlopt.destroy(opt);
    // Also true when the run was stopped or hit the evaluation cap.
    return true;
}
