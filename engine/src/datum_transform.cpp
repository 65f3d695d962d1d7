// The datum defect found from the pivots of the normal equations, and the
// S-transformation of a solution into the datum asked for (Baarda 1973,
// S-transformations and criterion matrices, Netherlands Geodetic
// Commission, Publications on Geodesy 5(1); Strang and Borre 1997, Linear
// algebra, geodesy and GPS, section 12.3).

#include "datum_transform.hpp"

#include "engine/input_error.hpp"

#include "textio/translation.hpp"

#include <Eigen/SparseCholesky>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine::detail {

namespace {

// B^T G is d x d; it fixes the defect when its smallest singular value is
// not lost to rounding next to its largest.
constexpr double least_datum_rank_ratio = 1e-10;

bool fixes_the_defect(const Eigen::MatrixXd& g, const Eigen::MatrixXd& b)
{
    const Eigen::MatrixXd btg = b.transpose() * g;
    if (btg.size() == 0) {
        return true;
    }
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(btg);
    const Eigen::VectorXd s = svd.singularValues();
    return s(s.size() - 1) > least_datum_rank_ratio * s(0);
}

// E_S G: the rows of g of the unknowns given, the others zero.
Eigen::MatrixXd rows_of(const Eigen::MatrixXd& g, const std::vector<std::size_t>& unknowns)
{
    Eigen::MatrixXd b = Eigen::MatrixXd::Zero(g.rows(), g.cols());
    for (const std::size_t j : unknowns) {
        b.row(static_cast<Eigen::Index>(j)) = g.row(static_cast<Eigen::Index>(j));
    }
    return b;
}

void check_datum_fixes(const Eigen::MatrixXd& g, const Eigen::MatrixXd& b)
{
    if (!fixes_the_defect(g, b)) {
        throw input_error(problem::datum_defect,
                          textio::tr("the datum's unknowns cannot fix the datum defect: some undetermined change "
                                     "moves none of them"));
    }
}

}  // namespace

Eigen::MatrixXd defect_matrix(const linear_model& model)
{
    Eigen::MatrixXd g = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(model.unknowns.size()),
                                              static_cast<Eigen::Index>(model.datum.defect.size()));
    for (std::size_t c = 0; c < model.datum.defect.size(); ++c) {
        for (const design_entry& entry : model.datum.defect[c]) {
            g(static_cast<Eigen::Index>(entry.unknown), static_cast<Eigen::Index>(c)) = entry.coefficient;
        }
    }
    return g;
}

std::vector<std::size_t> zero_pivots(const sparse_matrix& n)
{
    // A shift far below every pivot that is not zero keeps a zero pivot from
    // stopping the factorisation; it moves each pivot by at most itself.
    double largest = 0;
    for (int j = 0; j < n.cols(); ++j) {
        largest = std::max(largest, n.coeff(j, j));
    }
    Eigen::SimplicialLDLT<sparse_matrix, Eigen::Lower, Eigen::AMDOrdering<int>> probe;
    probe.setShift(largest * std::numeric_limits<double>::epsilon());
    probe.compute(n);
    std::vector<std::size_t> zero;
    if (probe.info() == Eigen::Success) {
        const Eigen::VectorXd d = probe.vectorD();
        const auto& permutation = probe.permutationP().indices();
        for (int j = 0; j < n.cols(); ++j) {
            // An unknown no observation reaches has no diagonal entry at all.
            const double diagonal = n.coeff(j, j);
            if (!(diagonal > 0.0) || std::abs(d[permutation[j]]) <= zero_pivot_fraction * diagonal) {
                zero.push_back(static_cast<std::size_t>(j));
            }
        }
    }
    return zero;
}

input_error undetermined(const linear_model& model, const std::vector<std::size_t>& unknowns)
{
    constexpr std::size_t named = 8;
    std::string names;
    for (std::size_t k = 0; k < std::min(unknowns.size(), named); ++k) {
        names += (k == 0 ? "" : ", ") + model.unknowns[unknowns[k]].name;
    }
    if (unknowns.size() > named) {
        names += textio::tr_format(" and {} more", unknowns.size() - named);
    }
    return input_error(problem::datum_defect,
                       textio::tr_format("the observations leave undetermined {} (too few observations reach them: "
                                         "observe them more, or fix them)",
                                         names));
}

std::vector<std::size_t> held_unknowns(const sparse_matrix& n, const linear_model& model)
{
    const std::size_t defect = model.datum.defect.size();
    const std::vector<std::size_t> held = zero_pivots(n);
    if (held.size() > defect) {
        throw undetermined(model, held);
    }
    if (held.size() != defect) {
        throw input_error(problem::datum_defect,
                          textio::tr_format("the normal equations show a datum defect of {} where the network's "
                                            "structure shows {}: the standard deviations span too wide a range to "
                                            "tell",
                                            held.size(), defect));
    }
    const Eigen::MatrixXd g = defect_matrix(model);
    if (!fixes_the_defect(g, rows_of(g, held))) {
        throw internal_error(textio::tr("the unknowns of the zero pivots do not fix the datum defect"));
    }
    return held;
}

datum_projection projection_of(const linear_model& model)
{
    datum_projection p{defect_matrix(model), {}, {}};
    p.b = rows_of(p.g, model.datum.datum_unknowns);
    check_datum_fixes(p.g, p.b);
    p.m = (p.b.transpose() * p.g).inverse();
    return p;
}

void s_transform_values(const datum_projection& p, Eigen::VectorXd& dx)
{
    // dx_S = dx - G M B^T dx.
    dx -= p.g * (p.m * (p.b.transpose() * dx));
}

void s_transform(const linear_model& model, const datum_projection& p, const Eigen::MatrixXd& q_b, Eigen::VectorXd& dx,
                 std::vector<double>& qxx, std::vector<double>& pairs)
{
    s_transform_values(p, dx);
    const Eigen::MatrixXd& g = p.g;
    const Eigen::MatrixXd& m = p.m;
    // S Q S^T = Q - G M B^T Q - Q B M^T G^T + G M B^T Q B M^T G^T, entry
    // by entry (Q symmetric, so (B^T Q)_k is (Q B)_k transposed):
    // (S Q S^T)_jk = Q_jk - K_j . g_k - K_k . g_j + g_j^T T g_k, with
    // K = Q B M^T and T = M B^T Q B M^T, g_j the row j of G.
    const Eigen::MatrixXd k = q_b * m.transpose();
    const Eigen::MatrixXd t = m * (p.b.transpose() * q_b) * m.transpose();
    const auto change = [&](Eigen::Index j, Eigen::Index l) {
        return -k.row(j).dot(g.row(l)) - k.row(l).dot(g.row(j)) + (g.row(j) * t * g.row(l).transpose()).value();
    };
    for (std::size_t p = 0; p < model.cofactor_pairs.size(); ++p) {
        const auto [j, l] = model.cofactor_pairs[p];
        pairs[p] += change(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(l));
    }
    for (Eigen::Index j = 0; j < g.rows(); ++j) {
        qxx[static_cast<std::size_t>(j)] += change(j, j);
    }
}

}  // namespace engine::detail
