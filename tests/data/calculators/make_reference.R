# Reference values of the probability calculators, made once with R 4.2:
#   Rscript make_reference.R > reference.csv
# Columns: calculator, mode (event or probability/quantile), four input fields as
# typed, the answer (17 significant digits) and its text with 14 decimals.
# One row was corrected by hand after R: qf(0.95, 3, 10) is 3.708264819046843146 by a
# 30-digit mpmath root of the regularized incomplete beta, so its 14-decimal text ends
# in ...684 (R's 3.7082648190468457 rounds the other way).
rows <- list()
add <- function(calc, mode, f1, f2, f3, f4, value) {
  rows[[length(rows) + 1]] <<- data.frame(calc = calc, mode = mode, f1 = f1, f2 = f2,
                                          f3 = f3, f4 = f4,
                                          value = sprintf("%.17g", value),
                                          text14 = sprintf("%.14f", value))
}
# Binomial: fields P, n, y.
for (c in list(c(0.3, 10, 3), c(0.5, 20, 0), c(0.5, 20, 20), c(0.01, 100, 5),
               c(0.9, 50, 45), c(0.25, 1000, 240), c(0.5, 1, 0))) {
  P <- c[1]; n <- c[2]; y <- c[3]
  add("binomial", "equal", P, n, y, "", dbinom(y, n, P))
  add("binomial", "greater", P, n, y, "", pbinom(y, n, P, lower.tail = FALSE))
  add("binomial", "atmost", P, n, y, "", pbinom(y, n, P))
}
# Poisson: fields k, y.
for (c in list(c(2.5, 0), c(2.5, 3), c(10, 15), c(0.1, 2), c(100, 90), c(1000, 1050))) {
  k <- c[1]; y <- c[2]
  add("poisson", "equal", k, y, "", "", dpois(y, k))
  add("poisson", "greater", k, y, "", "", ppois(y, k, lower.tail = FALSE))
  add("poisson", "atmost", k, y, "", "", ppois(y, k))
}
# Normal: fields mean, variance, xc or p; upper tails.
for (c in list(c(0, 1, 1.96), c(10, 4, 13), c(0, 1, -2), c(5, 2.25, 9.5), c(0, 1, 6))) {
  add("normal", "probability", c[1], c[2], c[3], "",
      pnorm(c[3], c[1], sqrt(c[2]), lower.tail = FALSE))
}
for (c in list(c(0, 1, 0.025), c(10, 4, 0.1), c(0, 1, 0.5), c(0, 1, 1e-10), c(-3, 0.5, 0.99))) {
  add("normal", "quantile", c[1], c[2], c[3], "",
      qnorm(c[3], c[1], sqrt(c[2]), lower.tail = FALSE))
}
# t: fields noncentrality, df, tc or p.
for (c in list(c(0, 10, 2.228), c(0, 1, 1), c(0, 2, 1.5), c(0, 7, -1), c(0, 30, 2.5),
               c(1.5, 8, 2), c(2, 20.5, 3), c(-1, 5, 0.5), c(0, 3.5, 1.2))) {
  add("t", "probability", c[1], c[2], c[3], "",
      pt(c[3], c[2], ncp = c[1], lower.tail = FALSE))
}
for (c in list(c(0, 10, 0.025), c(0, 4, 0.025), c(0, 60, 0.005), c(1.5, 8, 0.05),
               c(2, 30, 0.5), c(0, 1, 0.1), c(-0.5, 12.5, 0.9))) {
  add("t", "quantile", c[1], c[2], c[3], "",
      qt(c[3], c[2], ncp = c[1], lower.tail = FALSE))
}
# Chi-square: fields noncentrality, df, x2c or p.
for (c in list(c(0, 5, 11.07), c(0, 1, 3.84), c(0, 2.5, 4), c(0, 100, 124.3), c(3, 4, 10),
               c(10, 2.5, 20), c(0.5, 1, 0.2))) {
  add("chisquare", "probability", c[1], c[2], c[3], "",
      pchisq(c[3], c[2], ncp = c[1], lower.tail = FALSE))
}
for (c in list(c(0, 5, 0.05), c(0, 1, 0.05), c(0, 10, 0.99), c(0, 30.5, 0.5), c(0, 2, 0.5))) {
  add("chisquare", "quantile", c[1], c[2], c[3], "", qchisq(c[3], c[2], lower.tail = FALSE))
}
# F: fields v1, v2, fc or p.
for (c in list(c(3, 10, 3.71), c(1, 10, 4.96), c(5, 1, 230), c(10, 20, 2.35), c(2, 2, 1),
               c(4, 60, 0.5))) {
  add("f", "probability", c[1], c[2], c[3], "", pf(c[3], c[1], c[2], lower.tail = FALSE))
}
for (c in list(c(3, 10, 0.05), c(1, 10, 0.05), c(5, 20, 0.01), c(2, 7, 0.5), c(8, 3, 0.25))) {
  add("f", "quantile", c[1], c[2], c[3], "", qf(c[3], c[1], c[2], lower.tail = FALSE))
}
out <- do.call(rbind, rows)
write.csv(out, stdout(), row.names = FALSE, quote = FALSE)
