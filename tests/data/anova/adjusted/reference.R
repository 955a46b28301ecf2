# Reference values for the adjusted means and the analysis of covariance, from base R.
# Run: Rscript reference.R  (prints the figures the tests expect)
d <- read.csv("rcbd_missing.csv")
d$trat <- factor(d$trat); d$bloco <- factor(d$bloco)
options(digits = 15)
lsmeans <- function(fit, d, atx = NULL) {
  grid <- expand.grid(bloco = levels(d$bloco), trat = levels(d$trat))
  if (!is.null(atx)) grid$stand <- atx
  X <- model.matrix(delete.response(terms(fit)), grid)
  L <- t(sapply(levels(d$trat), function(t) colMeans(X[grid$trat == t, , drop = FALSE])))
  est <- drop(L %*% coef(fit)); V <- L %*% vcov(fit) %*% t(L)
  list(est = est, V = V)
}
report <- function(fit, m, k) {
  df <- fit$df.residual; q <- qtukey(0.95, k, df)
  cat("df", df, "mse", sum(resid(fit)^2) / df, "q", q, "\n")
  print(m$est); cat("se", sqrt(diag(m$V)), "\n")
  n <- names(m$est)
  for (i in 1:(k - 1)) for (j in (i + 1):k) {
    se <- sqrt(m$V[i, i] + m$V[j, j] - 2 * m$V[i, j])
    cat(n[i], n[j], "diff", m$est[i] - m$est[j], "dms", q / sqrt(2) * se,
        "sig", abs(m$est[i] - m$est[j]) > q / sqrt(2) * se, "\n")
  }
}
cat("== adjusted means, yield ~ bloco + trat\n")
f1 <- lm(yield ~ bloco + trat, d); print(anova(f1))
report(f1, lsmeans(f1, d), 5)
cat("== covariance, yield ~ stand + bloco + trat\n")
f2 <- lm(yield ~ stand + bloco + trat, d); print(anova(f2))
f3 <- lm(yield ~ bloco + trat + stand, d); print(anova(f3))
print(summary(f3)$coefficients["stand", ])
cat("mean stand", mean(d$stand), "\n")
report(f2, lsmeans(f2, d, mean(d$stand)), 5)
cat("== split of B within A, y ~ bloco + A + B + A:B on ../unbalanced/factorial_blocks.csv\n")
u <- read.csv2("../unbalanced/factorial_blocks.csv", dec = ".")
u <- u[!is.na(u$y), ]
u$bloco <- factor(u$bloco); u$A <- factor(u$A); u$B <- factor(u$B)
f4 <- lm(y ~ bloco + A + B + A:B, u)
grid <- expand.grid(bloco = levels(u$bloco), A = levels(u$A), B = levels(u$B))
X <- model.matrix(delete.response(terms(f4)), grid)
cells <- unique(grid[, c("A", "B")])
L <- t(apply(cells, 1, function(ab) colMeans(X[grid$A == ab[1] & grid$B == ab[2], , drop = FALSE])))
ok <- !is.na(coef(f4)); est <- drop(L[, ok] %*% coef(f4)[ok])
V <- L[, ok] %*% vcov(f4) %*% t(L[, ok])
print(cbind(cells, est = est, se = sqrt(diag(V))))
cat("df", f4$df.residual, "mse", sum(resid(f4)^2) / f4$df.residual, "\n")
