# Reference values for tests/regression (run once: Rscript make_reference.R in this
# folder). Writes the data table and what R's lm, anova (type I) and
# drop1(test = "F") (type II) give for it, and the steps of forward, backward and
# stepwise selection by the partial F test with the rule the program follows:
#   enter: P <= entry, largest F (ties to the later term);
#   leave (backward): P > stay, smallest F (ties to the later term);
#   leave (stepwise, after each entry): P >= stay, smallest F; a removed term never
#   re-enters.
set.seed(20261215)
n <- 30
x <- round(runif(n, 0, 10), 2)
z <- round(runif(n, 5, 15), 2)
w <- round(rnorm(n), 2)
y <- round(3 + 2 * x + 0.5 * z - 0.08 * x^2 + rnorm(n, sd = 1.5), 2)
y2 <- round(10 - 0.3 * x * z / 10 + rnorm(n, sd = 0.8), 2)
d <- data.frame(x = x, z = z, w = w, y = y, y2 = y2)
write.table(d, "regression_data.csv", sep = ";", row.names = FALSE, quote = FALSE)

out <- file("reference_fit.tsv", "w")
put <- function(resp, what, i, v) {
  cat(resp, "\t", what, "\t", i, "\t", sprintf("%.17g", v), "\n", sep = "", file = out)
}
# Model terms as the program takes them: x, x^2, x*z, (z-10)/2.
for (resp in c("y", "y2")) {
  f <- as.formula(paste(resp, "~ x + I(x^2) + I(x*z) + I((z-10)/2)"))
  m <- lm(f, data = d)
  s <- summary(m)
  cf <- s$coefficients
  for (i in seq_len(nrow(cf))) {
    put(resp, "estimate", i - 1, cf[i, 1])
    put(resp, "se", i - 1, cf[i, 2])
    put(resp, "t", i - 1, cf[i, 3])
    put(resp, "p", i - 1, cf[i, 4])
  }
  a <- anova(m)
  for (i in 1:4) {
    put(resp, "typeI_ss", i, a[i, "Sum Sq"])
    put(resp, "typeI_p", i, a[i, "Pr(>F)"])
  }
  dr <- drop1(m, test = "F")
  for (i in 1:4) {
    put(resp, "typeII_ss", i, dr[i + 1, "Sum of Sq"])
    put(resp, "typeII_F", i, dr[i + 1, "F value"])
    put(resp, "typeII_p", i, dr[i + 1, "Pr(>F)"])
  }
  put(resp, "sse", 0, sum(residuals(m)^2))
  put(resp, "sigma", 0, s$sigma)
  put(resp, "r2", 0, s$r.squared)
  put(resp, "adjr2", 0, s$adj.r.squared)
  put(resp, "F", 0, s$fstatistic[1])
  put(resp, "mean", 0, mean(d[[resp]]))
  put(resp, "uncorrected", 0, sum(d[[resp]]^2))
  h <- hatvalues(m)
  put(resp, "fitted", 1, fitted(m)[1])
  put(resp, "h", 1, h[1])
  put(resp, "rstandard", 1, rstandard(m)[1])
}
close(out)

# Candidate terms of the selection.
cands <- c("x", "z", "w", "I(x^2)", "I(x*z)")
names <- c("x", "z", "w", "x^2", "x*z")
partial <- function(resp, terms, j) {
  f <- as.formula(paste(resp, "~", paste(c("1", cands[terms]), collapse = " + ")))
  m <- lm(f, data = d)
  tv <- summary(m)$coefficients[j + 1, 3]
  c(F = tv^2, P = pf(tv^2, 1, m$df.residual, lower.tail = FALSE))
}
sel <- file("reference_selection.tsv", "w")
event <- function(method, resp, what, term) {
  cat(method, "\t", resp, "\t", what, "\t", term, "\n", sep = "", file = sel)
}
run_forward <- function(resp, entry, stay, stepwise) {
  method <- if (stepwise) "stepwise" else "forward"
  cur <- integer(0)
  entered <- rep(FALSE, length(cands))
  for (k in seq_along(cands)) {
    best <- NA
    bestF <- -1
    for (c in seq_along(cands)) {
      if (entered[c]) next
      fp <- partial(resp, c(cur, c), length(cur) + 1)
      if (fp["P"] <= entry && fp["F"] >= bestF) {
        bestF <- fp["F"]
        best <- c
      }
    }
    if (is.na(best)) break
    event(method, resp, "enter", names[best])
    cur <- c(cur, best)
    entered[best] <- TRUE
    if (stepwise) {
      repeat {
        if (length(cur) == 0) break
        out <- NA
        low <- Inf
        for (j in seq_along(cur)) {
          fp <- partial(resp, cur, j)
          if (stay <= fp["P"] && fp["F"] <= low) {
            low <- fp["F"]
            out <- j
          }
        }
        if (is.na(out)) break
        event(method, resp, "leave", names[cur[out]])
        cur <- cur[-out]
      }
    }
  }
  event(method, resp, "final", paste(names[cur], collapse = ","))
}
run_backward <- function(resp, stay) {
  cur <- seq_along(cands)
  repeat {
    out <- NA
    low <- Inf
    for (j in seq_along(cur)) {
      fp <- partial(resp, cur, j)
      if (stay < fp["P"] && fp["F"] <= low) {
        low <- fp["F"]
        out <- j
      }
    }
    if (is.na(out)) break
    event("backward", resp, "leave", names[cur[out]])
    cur <- cur[-out]
    if (length(cur) == 0) break
  }
  event("backward", resp, "final", paste(names[cur], collapse = ","))
}
for (resp in c("y", "y2")) {
  run_backward(resp, 0.05)
  run_forward(resp, 0.05, 0.05, FALSE)
  run_forward(resp, 0.15, 0.05, TRUE)
}
close(sel)
