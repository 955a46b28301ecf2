# Critical values of Duncan's multiple range test, Scheffe's test for all pairs and
# Dunnett's two-sided test against a control, for the comparisons tests.
#   Rscript critical_values.R > critical_values.txt
# Duncan: the studentized range at the protection level (1 - alpha)^(p - 1): R's ptukey
# inverted by uniroot (qtukey itself stops its search at 1e-4 and fails below df 2).
# Scheffe: sqrt((k - 1) F(1 - alpha; k - 1, df)) (qf).
# Dunnett: P(max |T_i| <= d) = 1 - alpha for T_i = (Y_i - Y_0) / (S sqrt(1/n_i + 1/n_0)),
# by R's adaptive quadrature (QUADPACK) of the double integral over s = sqrt(chi2/df)
# and the control's standard normal z, with lambda_i = sqrt(n_i / (n_i + n_0)), and
# uniroot; mvtnorm's randomised quasi-Monte Carlo (pmvt) checks the integral loosely.
options(digits = 15)
suppressMessages(library(mvtnorm))

inner <- function(x, lambda) {
  f <- function(z) {
    out <- dnorm(z)
    for (l in lambda) {
      s <- sqrt(1 - l * l)
      out <- out * (pnorm((x - l * z) / s) - pnorm((-x - l * z) / s))
    }
    out
  }
  integrate(f, -Inf, Inf, rel.tol = 1e-13, abs.tol = 1e-15, subdivisions = 2000L)$value
}

dunnett_cdf <- function(d, lambda, df) {
  if (is.infinite(df)) return(inner(d, lambda))
  dens <- function(s) 2 * df * s * dchisq(df * s * s, df)
  g <- function(s) sapply(s, function(si) dens(si) * inner(d * si, lambda))
  sd <- 1 / sqrt(2 * df)
  lo <- max(0, 1 - 14 * sd); hi <- 1 + 14 * sd
  if (df < 30) { lo <- 0; hi <- Inf }
  integrate(g, lo, hi, rel.tol = 1e-12, abs.tol = 1e-15, subdivisions = 2000L)$value
}

dunnett_quantile <- function(lambda, df, p) {
  uniroot(function(d) dunnett_cdf(d, lambda, df) - p, c(0.5, 60), tol = 1e-13)$root
}

cat("# duncan alpha df p q\n")
for (a in c(0.05, 0.01, 0.1)) for (df in c(2, 5, 10, 20, 60, 1000)) for (p in c(2:10, 20, 50)) {
  level <- (1 - a)^(p - 1)
  q <- uniroot(function(q) ptukey(q, p, df) - level, c(0.01, 2000), tol = 1e-13)$root
  cat("duncan", a, df, p, format(q, digits = 15), "\n")
}
cat("# scheffe alpha df k c\n")
for (a in c(0.05, 0.01)) for (df in c(1, 5, 10, 60, 1000)) for (k in c(2, 3, 5, 10, 30)) {
  cat("scheffe", a, df, k, format(sqrt((k - 1) * qf(1 - a, k - 1, df)), digits = 15), "\n")
}
cat("# dunnett alpha df n0 n1,n2,... d mvtnorm_d\n")
cases <- list(
  list(0.05, 10, 4, rep(4, 2)), list(0.05, 10, 4, rep(4, 5)), list(0.05, 10, 4, rep(4, 9)),
  list(0.05, 20, 5, rep(5, 3)), list(0.01, 20, 5, rep(5, 3)), list(0.05, 60, 3, rep(3, 6)),
  list(0.05, 2, 3, rep(3, 4)), list(0.10, 5, 2, rep(2, 3)), list(0.01, 1000, 10, rep(10, 4)),
  list(0.05, Inf, 4, rep(4, 4)), list(0.05, 12, 4, c(4, 3, 5)), list(0.05, 15, 6, c(3, 3, 4, 4)),
  list(0.01, 30, 2, c(5, 8, 2)), list(0.05, 7, 4, c(4)), list(0.05, 40, 4, rep(4, 20)))
for (cs in cases) {
  a <- cs[[1]]; df <- cs[[2]]; n0 <- cs[[3]]; n <- cs[[4]]
  lambda <- sqrt(n / (n + n0))
  d <- dunnett_quantile(lambda, df, 1 - a)
  corr <- outer(lambda, lambda); diag(corr) <- 1
  set.seed(1)
  dq <- if (length(n) > 1) {
    if (is.infinite(df)) qmvnorm(1 - a, tail = "both.tails", corr = corr, abseps = 1e-5)$quantile
    else qmvt(1 - a, tail = "both.tails", df = df, corr = corr, abseps = 1e-5)$quantile
  } else NA
  cat("dunnett", a, df, n0, paste(n, collapse = ","), format(d, digits = 15),
      format(dq, digits = 6), "\n")
}
