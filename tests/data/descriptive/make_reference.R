# Reference values for the descriptive-statistics and Shapiro-Wilk tests.
# Run once with R 4.2 and its nortest package (Debian r-cran-nortest):
# Rscript make_reference.R > reference.txt
# Each line: name value (17 significant digits).
d <- read.csv2("samples.csv", dec = ".", na.strings = "")
out <- function(name, v) cat(sprintf("%s %.17g\n", name, v))

moments <- function(tag, x) {
  n <- length(x); m <- mean(x); dv <- x - m
  M2 <- sum(dv^2); M3 <- sum(dv^3); M4 <- sum(dv^4)
  b1 <- (M3 / n) / (M2 / n)^1.5; b2 <- (M4 / n) / (M2 / n)^2
  out(paste0(tag, ".n"), n)
  out(paste0(tag, ".mean"), m)
  out(paste0(tag, ".var"), var(x))
  out(paste0(tag, ".sd"), sd(x))
  out(paste0(tag, ".b1"), b1)
  out(paste0(tag, ".b2"), b2)
  out(paste0(tag, ".G1"), sqrt(n * (n - 1)) * b1 / (n - 2))
  out(paste0(tag, ".G2"), ((n + 1) * b2 - 3 * (n - 1)) * (n - 1) / ((n - 2) * (n - 3)))
  out(paste0(tag, ".m3"), M3 / (n - 1))
  out(paste0(tag, ".m4"), M4 / (n - 1))
  out(paste0(tag, ".harmonic"), 1 / mean(1 / x))
  out(paste0(tag, ".geometric"), exp(mean(log(x))))
  out(paste0(tag, ".unbiasedSd"), sd(x) * sqrt((n - 1) / 2) * gamma((n - 1) / 2) / gamma(n / 2))
  # Percentiles at i/20; the 100 % row is the maximum under every type.
  p <- (1:20) / 20
  types <- c(4, 3, 1, 6, 2)  # the five definitions, in the dialog's order
  for (def in 1:5) {
    q <- quantile(x, p, type = types[def], names = FALSE)
    for (i in seq_along(q)) out(sprintf("%s.pct%d.%d", tag, def, i), q[i])
  }
  sw <- shapiro.test(x)
  out(paste0(tag, ".sw.W"), sw$statistic)
  out(paste0(tag, ".sw.p"), sw$p.value)
  ks <- suppressWarnings(ks.test(x, "pnorm", m, sd(x)))
  out(paste0(tag, ".ks.D"), ks$statistic)
  # Lilliefors' probability (mean and variance estimated), by the nortest package.
  out(paste0(tag, ".ks.P"), nortest::lillie.test(x)$p.value)
}

meantests <- function(tag, x, m0) {
  for (alt in c("two.sided", "greater", "less")) {
    tt <- t.test(x, mu = m0, alternative = alt)
    out(sprintf("%s.t.%s.t", tag, alt), tt$statistic)
    out(sprintf("%s.t.%s.p", tag, alt), tt$p.value)
    eff <- x[abs(x - m0) > 1e-10]
    np <- sum(eff > m0)
    out(sprintf("%s.sign.%s.p", tag, alt),
        binom.test(np, length(eff), 0.5, alternative = alt)$p.value)
    # Differences rounded to 1e-9, so that R ranks as ties the differences that
    # decimal fractions make unequal in the last bit (the engine's 1e-10 rule).
    dr <- round(x - m0, 9)
    for (cc in c(TRUE, FALSE)) {
      w <- suppressWarnings(wilcox.test(dr, mu = 0, alternative = alt, exact = FALSE,
                                        correct = cc))
      out(sprintf("%s.wilcox.%s.%s.p", tag, alt, if (cc) "corrected" else "plain"), w$p.value)
      out(sprintf("%s.wilcox.%s.V", tag, alt), w$statistic)
    }
  }
  n <- length(x)
  out(paste0(tag, ".qt.975"), qt(0.975, n - 1))
  out(paste0(tag, ".qt.95"), qt(0.95, n - 1))
}

a <- d$a; b <- d$b; c8 <- d$c[!is.na(d$c)]
moments("a", a); moments("b", b); moments("c", c8)
meantests("a", a, 12); meantests("b", b, 4); meantests("c", c8, 4.5)

# Levels of g (B, A, B, A ...): column a by level.
for (lv in c("A", "B")) {
  x <- d$a[!is.na(d$g) & d$g == lv]
  out(paste0("a.level", lv, ".n"), length(x))
  out(paste0("a.level", lv, ".mean"), mean(x))
  out(paste0("a.level", lv, ".var"), var(x))
}

# Shapiro-Wilk: AS R94's coefficients a(i) for n = 5, 10 and 25, written here from the
# published formulas with R's qnorm (the test routine does not return them).
poly <- function(cc, x) sum(cc * x^(seq_along(cc) - 1))
coefs <- function(n) {
  c1 <- c(0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056)
  c2 <- c(0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633)
  n2 <- n %/% 2
  m <- qnorm(((1:n2) - 0.375) / (n + 0.25))
  summ2 <- 2 * sum(m^2); ssumm2 <- sqrt(summ2); rsn <- 1 / sqrt(n)
  a1 <- poly(c1, rsn) - m[1] / ssumm2
  a <- numeric(n2)
  if (n > 5) {
    a2 <- -m[2] / ssumm2 + poly(c2, rsn)
    fac <- sqrt((summ2 - 2 * m[1]^2 - 2 * m[2]^2) / (1 - 2 * a1^2 - 2 * a2^2))
    a[1] <- a1; a[2] <- a2; if (n2 > 2) a[3:n2] <- -m[3:n2] / fac
  } else {
    fac <- sqrt((summ2 - 2 * m[1]^2) / (1 - 2 * a1^2))
    a[1] <- a1; if (n2 > 1) a[2:n2] <- -m[2:n2] / fac
  }
  a
}
for (n in c(5, 10, 25)) {
  a <- coefs(n)
  for (i in seq_along(a)) out(sprintf("coef.%d.%d", n, i), a[i])
}
# Samples of sizes 5 and 12 for the probability of a given W (small-n and large-n
# branches).
s5 <- c(1.2, 3.4, 2.2, 8.9, 4.1)
s12 <- c(5.1, 4.9, 6.3, 5.8, 7.7, 4.2, 5.5, 6.0, 9.8, 5.2, 4.7, 6.6)
for (s in list(s5, s12)) {
  sw <- shapiro.test(s)
  out(sprintf("swprob.%d.W", length(s)), sw$statistic)
  out(sprintf("swprob.%d.p", length(s)), sw$p.value)
}
