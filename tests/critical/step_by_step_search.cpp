// The plain step-by-step quantile search, every point from the start, for
// the long-search table of critical_tau_test.cpp.  It shares no code with the
// library: the same formulas, written out again, one rounded double
// operation each, in the library's order.  Searches of 10^10 points take
// minutes, so it is built and run by hand, not by CTest:
//
//   g++ -std=c++20 -O3 -march=native -ffp-contract=off -frounding-math \
//       tests/critical/step_by_step_search.cpp -o step_by_step_search
//   ./step_by_step_search ALPHA N R [ALPHA N R ...]
//
// It prints ALPHA N R, then t and tau with 17 digits and the steps.  The
// points are made by repeated subtraction of the step, a block at a time, and
// the block's probabilities are computed in a loop the compiler may vectorise
// (vector division and square root round exactly as the scalar ones; the
// arctangent of odd m stays a scalar library call).

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const double offset = static_cast<double>(0.0005f);
const double step = static_cast<double>(0.001f);

struct constants {
    int m;
    double fm;
    double c;
    double p;
};

// Abramowitz and Stegun 26.7.3 (odd m) and 26.7.4 (even m).
double probability(const constants& k, double x)
{
    const double d = x * x + k.fm;
    const double q = k.fm / d;
    double term = 1.0;
    double s = 0.0;
    if (k.m % 2 != 0) {
        const double r1 = std::sqrt(k.fm);
        const double theta = std::atan(x / r1);
        const double w = x * r1 / d;
        for (int j = 2; j <= k.m - 2; j += 2) {
            term = static_cast<double>(j) * term * q / static_cast<double>(j + 1);
            s = s + term;
        }
        return ((s + 1.0) * w + theta) * k.c;
    }
    for (int j = 2; j <= k.m - 2; j += 2) {
        term = static_cast<double>(j - 1) * (term / static_cast<double>(j)) * q;
        s = s + term;
    }
    return x / std::sqrt(d) * (s + 1.0);
}

void search(double alpha, int n, int r)
{
    constants k{r - 1, static_cast<double>(r - 1), 0, 0};
    const double pi = 4.0 * std::atan(1.0);
    k.c = 2.0 / pi;
    const double alpha0 = 1.0 - std::pow(1.0 - alpha, 1.0 / static_cast<double>(n));
    k.p = 1.0 - alpha0;
    const double t2 = std::sqrt(2.0 * (k.p * k.p) / (1.0 - k.p * k.p)) + offset;
    double x = std::trunc(100.0 * t2) / 100.0;

    constexpr int block = 256;
    double xs[block];
    double as[block];
    double x_prev = 0;
    double a_prev = 0;
    std::int64_t steps = 0;
    for (;;) {
        for (int i = 0; i < block; ++i) {
            x = x - step;
            xs[i] = x;
        }
        for (int i = 0; i < block; ++i) {
            as[i] = probability(k, xs[i]);
        }
        for (int i = 0; i < block; ++i) {
            ++steps;
            if (!(as[i] - k.p > 0.0)) {
                if (steps == 1) {
                    std::printf("%g %d %d: the start is below the quantile\n", alpha, n, r);
                    return;
                }
                const double t = (k.p - (a_prev + as[i]) / 2.0 <= 0.0) ? xs[i] + offset : x_prev + offset;
                const double fr = r;
                const double tau = t * std::sqrt(fr) / std::sqrt(fr - 1.0 + std::pow(t, 2.0));
                std::printf("%g %d %d\t%.17g\t%.17g\t%" PRId64 "\n", alpha, n, r, t, tau, steps);
                std::fflush(stdout);
                return;
            }
            x_prev = xs[i];
            a_prev = as[i];
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: step_by_step_search ALPHA N R [ALPHA N R ...]\n");
        return 2;
    }
    for (int i = 1; i < argc; i += 3) {
        search(std::strtod(argv[i], nullptr), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
    }
    return 0;
}
