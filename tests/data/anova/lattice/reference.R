# Reference values of the lattice tests (lattice_3x3.csv), written with base R's
# matrices, apart from the program's sweep: the intra-block analysis, the blocks'
# variance from their adjusted mean square, and the generalised least squares means.
#   Rscript reference.R
options(digits = 15)
d <- read.csv("lattice_3x3.csv")
d$rep <- factor(d$rep); d$bloco <- factor(paste(d$rep, d$bloco)); d$trat <- factor(d$trat)
a <- anova(lm(y ~ rep + trat + bloco, d)); print(a)
Eb <- a["bloco", "Mean Sq"]; Ee <- a["Residuals", "Mean Sq"]; dfb <- a["bloco", "Df"]
X <- model.matrix(~ rep + trat, d)
M <- diag(nrow(d)) - X %*% solve(crossprod(X)) %*% t(X)
Z <- model.matrix(~ bloco - 1, d)
cc <- sum(diag(t(Z) %*% M %*% Z)) / dfb
s2b <- max(0, (Eb - Ee) / cc); lambda <- s2b / Ee
cat("Eb", Eb, "Ee", Ee, "c", cc, "s2b", s2b, "lambda", lambda, "\n")
Vi <- solve(diag(nrow(d)) + lambda * Z %*% t(Z))
XtVX <- t(X) %*% Vi %*% X
beta <- solve(XtVX, t(X) %*% Vi %*% d$y)
grid <- expand.grid(rep = levels(d$rep), trat = levels(d$trat))
G <- model.matrix(~ rep + trat, grid)
L <- t(sapply(levels(d$trat), function(t) colMeans(G[grid$trat == t, , drop = FALSE])))
est <- drop(L %*% beta); V <- Ee * L %*% solve(XtVX) %*% t(L)
cat("means", est, "\n"); cat("se", sqrt(diag(V)), "\n")
k <- length(est); vd <- c()
for (i in 1:(k - 1)) for (j in (i + 1):k) vd <- c(vd, V[i, i] + V[j, j] - 2 * V[i, j])
r <- nlevels(d$rep); eff <- mean(vd) * r / 2
cat("effective error", eff, "relative efficiency", 100 * ((a["bloco", "Sum Sq"] + a["Residuals", "Sum Sq"]) / (dfb + a["Residuals", "Df"])) / eff, "\n")
q <- qtukey(0.95, k, a["Residuals", "Df"])
n <- names(est)
for (i in 1:(k - 1)) for (j in (i + 1):k) {
  se <- sqrt(V[i, i] + V[j, j] - 2 * V[i, j])
  if (abs(est[i] - est[j]) > q / sqrt(2) * se) cat("differ", n[i], n[j], "\n")
}
