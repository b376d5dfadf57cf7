#include "basis/LinearProgram.h"

#include <algorithm>
#include <glpk.h>
#include <memory>
#include <mutex>

namespace lumisplit {

namespace {

// GLPK keeps global state; one solve at a time.
std::mutex g_solverLock;

// With the problem goes GLPK's environment: it belongs to the calling thread,
// and a helper thread that ends without freeing it would leak it.
struct ProblemDeleter {
    void operator()(glp_prob* problem) const {
        glp_delete_prob(problem);
        glp_free_env();
    }
};

struct NodeBudget {
    int left;
};

// Ends branch and bound after the node budget: a deterministic bound, unlike
// the clock, so the same structure gives the same matrices on every machine.
void CountNodes(glp_tree* tree, void* info) {
    auto* budget = static_cast<NodeBudget*>(info);
    if (glp_ios_reason(tree) == GLP_ISELECT && --budget->left < 0)
        glp_ios_terminate(tree);
}

} // namespace

int LinearProgram::AddVariable(double objective, Kind kind, bool free) {
    m_variables.push_back({objective, kind, free});
    return static_cast<int>(m_variables.size()) - 1;
}

void LinearProgram::AddRow(std::vector<Term> terms, Compare compare, double bound) {
    // The solver takes each variable once per row: terms of the same one add up.
    std::ranges::sort(terms, {}, &Term::variable);
    std::vector<Term> merged;
    for (const Term& term : terms)
        if (!merged.empty() && merged.back().variable == term.variable)
            merged.back().coefficient += term.coefficient;
        else
            merged.push_back(term);
    std::erase_if(merged, [](const Term& term) { return term.coefficient == 0.0; });
    m_rows.push_back({std::move(merged), compare, bound});
}

std::optional<std::vector<double>> LinearProgram::Solve(bool maximize, const Limits& limits,
                                                        Arithmetic arithmetic) const {
    std::optional<Vertex> vertex = Run(maximize, limits, arithmetic);
    if (!vertex)
        return std::nullopt;
    return std::move(vertex->values);
}

std::optional<LinearProgram::Vertex> LinearProgram::SolveVertex(bool maximize,
                                                                const Limits& limits) const {
    return Run(maximize, limits, Arithmetic::kRational);
}

std::optional<LinearProgram::Vertex> LinearProgram::Run(bool maximize, const Limits& limits,
                                                        Arithmetic arithmetic) const {
    const std::lock_guard lock(g_solverLock);
    glp_term_out(GLP_OFF);
    const std::unique_ptr<glp_prob, ProblemDeleter> problem(glp_create_prob());
    glp_prob* lp = problem.get();
    glp_set_obj_dir(lp, maximize ? GLP_MAX : GLP_MIN);
    const int columns = static_cast<int>(m_variables.size());
    const int rows = static_cast<int>(m_rows.size());
    bool integer = false;
    if (columns > 0)
        glp_add_cols(lp, columns);
    for (int j = 0; j < columns; ++j) {
        const Variable& v = m_variables[static_cast<std::size_t>(j)];
        glp_set_col_bnds(lp, j + 1, v.free ? GLP_FR : GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(lp, j + 1, v.objective);
        if (v.kind == Kind::kInteger) {
            glp_set_col_kind(lp, j + 1, GLP_IV);
            integer = true;
        }
    }
    // GLPK counts from 1: element 0 of the index arrays is unused.
    std::vector<int> rowIndex{0}, columnIndex{0};
    std::vector<double> values{0.0};
    if (rows > 0)
        glp_add_rows(lp, rows);
    for (int i = 0; i < rows; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        const int type = row.compare == Compare::kEqual     ? GLP_FX
                         : row.compare == Compare::kAtLeast ? GLP_LO
                                                            : GLP_UP;
        glp_set_row_bnds(lp, i + 1, type, row.bound, row.bound);
        for (const Term& term : row.terms) {
            rowIndex.push_back(i + 1);
            columnIndex.push_back(term.variable + 1);
            values.push_back(term.coefficient);
        }
    }
    glp_load_matrix(lp, static_cast<int>(values.size()) - 1, rowIndex.data(), columnIndex.data(),
                    values.data());

    std::vector<double> solution(static_cast<std::size_t>(columns));
    if (!integer) {
        glp_smcp simplex;
        glp_init_smcp(&simplex);
        simplex.msg_lev = GLP_MSG_OFF;
        simplex.presolve = GLP_ON;
        simplex.tm_lim = limits.milliseconds;
        if (glp_simplex(lp, &simplex) != 0 || glp_get_status(lp) != GLP_OPT)
            return std::nullopt;
        if (arithmetic == Arithmetic::kRational) {
            // Starts from the float optimum's basis: usually no pivot at all.
            simplex.presolve = GLP_OFF;
            if (glp_exact(lp, &simplex) != 0 || glp_get_status(lp) != GLP_OPT)
                return std::nullopt;
        }
        for (int j = 0; j < columns; ++j)
            solution[static_cast<std::size_t>(j)] = glp_get_col_prim(lp, j + 1);
        std::vector<bool> tight(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            tight[static_cast<std::size_t>(i)] = glp_get_row_stat(lp, i + 1) != GLP_BS;
        return Vertex{std::move(solution), std::move(tight)};
    }
    // The integer presolver solves the relaxation itself, on a smaller problem.
    NodeBudget budget{limits.integerNodes};
    glp_iocp branch;
    glp_init_iocp(&branch);
    branch.msg_lev = GLP_MSG_OFF;
    branch.presolve = GLP_ON;
    branch.tm_lim = limits.milliseconds;
    branch.cb_func = CountNodes;
    branch.cb_info = &budget;
    glp_intopt(lp, &branch);
    const int status = glp_mip_status(lp);
    if (status != GLP_OPT && status != GLP_FEAS)
        return std::nullopt;
    for (int j = 0; j < columns; ++j)
        solution[static_cast<std::size_t>(j)] = glp_mip_col_val(lp, j + 1);
    return Vertex{std::move(solution), {}};
}

} // namespace lumisplit
