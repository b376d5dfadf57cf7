#pragma once
// A small linear or integer program, solved by GLPK. Variables are >= 0 (or
// free); rows are sparse sums compared with a bound. Kept apart so that the
// rest of the core never sees the solver's own types.

#include <optional>
#include <vector>

namespace lumisplit {

class LinearProgram {
public:
    enum class Compare { kEqual, kAtLeast, kAtMost };
    enum class Kind { kContinuous, kInteger };
    struct Term {
        int variable;
        double coefficient;
    };
    struct Limits {
        int milliseconds; // wall-clock bound of one whole solve
        int integerNodes; // branch-and-bound nodes at most (integer programs)
    };
    // kRational: a linear program's float optimum is taken on by GLPK's
    // rational simplex from the same basis, so the basis is exactly optimal
    // and the values are exact rationals rounded once to double.
    enum class Arithmetic { kFloat, kRational };
    struct Row {
        std::vector<Term> terms;
        Compare compare;
        double bound;
    };
    // An optimal vertex of a linear program by the rational simplex, with the
    // rows that its basis holds at their bound: with the nonzero values they
    // fix the vertex, which the float values only approximate.
    struct Vertex {
        std::vector<double> values;
        std::vector<bool> tight; // by row
    };

    // Index of the new variable, >= 0 unless free.
    int AddVariable(double objective, Kind kind, bool free = false);
    // terms may name a variable more than once; their coefficients add up.
    void AddRow(std::vector<Term> terms, Compare compare, double bound);

    // The values of an optimal solution (maximizing the objective when
    // maximize is set), or empty when there is none within the limits. An
    // integer program answers the best solution found, optimal or not.
    std::optional<std::vector<double>> Solve(bool maximize, const Limits& limits,
                                             Arithmetic arithmetic = Arithmetic::kFloat) const;
    // A linear program's optimal vertex in rational arithmetic, or empty.
    std::optional<Vertex> SolveVertex(bool maximize, const Limits& limits) const;

    const std::vector<Row>& Rows() const { return m_rows; }
    int VariableCount() const { return static_cast<int>(m_variables.size()); }

private:
    struct Variable {
        double objective;
        Kind kind;
        bool free;
    };
    std::optional<Vertex> Run(bool maximize, const Limits& limits, Arithmetic arithmetic) const;

    std::vector<Variable> m_variables;
    std::vector<Row> m_rows;
};

} // namespace lumisplit
