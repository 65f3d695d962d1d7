// The dense textbook adjustment behind the levelling tests.

#include "dense_reference.hpp"

#include <Eigen/Dense>

namespace levelling_test {

dense_adjustment adjust_densely(const levelling::network& net, double sigma0)
{
    std::map<std::string, double> fixed;
    for (const levelling::fixed_height& height : net.fixed) {
        fixed[height.point] = height.height;
    }
    std::map<std::string, int> column;
    for (const levelling::height_difference& observation : net.observations) {
        for (const std::string& point : {observation.from, observation.to}) {
            if (fixed.count(point) == 0 && column.count(point) == 0) {
                const int next = static_cast<int>(column.size());
                column[point] = next;
            }
        }
    }
    const auto n = static_cast<Eigen::Index>(net.observations.size());
    const auto u = static_cast<Eigen::Index>(column.size());
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, u);
    Eigen::VectorXd l(n);
    Eigen::VectorXd p(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const levelling::height_difference& observation = net.observations[static_cast<std::size_t>(i)];
        l[i] = observation.dh;
        if (fixed.count(observation.to) != 0) {
            l[i] -= fixed[observation.to];
        } else {
            a(i, column[observation.to]) = 1.0;
        }
        if (fixed.count(observation.from) != 0) {
            l[i] += fixed[observation.from];
        } else {
            a(i, column[observation.from]) = -1.0;
        }
        p[i] = sigma0 * sigma0 / (observation.sigma * observation.sigma);
    }
    const Eigen::MatrixXd n_matrix = a.transpose() * p.asDiagonal() * a;
    const Eigen::MatrixXd qxx = n_matrix.inverse();
    const Eigen::VectorXd x = qxx * (a.transpose() * p.asDiagonal() * l);
    const Eigen::VectorXd v = a * x - l;
    const Eigen::MatrixXd qvv = Eigen::MatrixXd(p.cwiseInverse().asDiagonal()) - a * qxx * a.transpose();
    dense_adjustment result;
    result.unknowns = static_cast<int>(u);
    result.height = fixed;
    for (const auto& [point, j] : column) {
        result.height[point] = x[j];
        result.qxx[point] = qxx(j, j);
    }
    for (Eigen::Index i = 0; i < n; ++i) {
        result.v.push_back(v[i]);
        result.qvv.push_back(qvv(i, i));
        result.redundancy.push_back(qvv(i, i) * p[i]);
        result.vtpv += p[i] * v[i] * v[i];
    }
    return result;
}

levelling::network two_loops()
{
    levelling::network net;
    net.observations = {{"1", "A", "B", 1.000, 0.001, 2},
                        {"2", "B", "C", 1.500, 0.001, 3},
                        {"3", "A", "C", 2.508, 0.001, 4},
                        {"4", "C", "D", -0.700, 0.001, 5},
                        {"5", "B", "D", 0.796, 0.001, 6}};
    net.fixed = {{"A", 100.0, "A=100"}};
    return net;
}

}  // namespace levelling_test
