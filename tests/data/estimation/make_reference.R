# Reference report lines of estimation and hypothesis tests, made once with R 4.2:
#   Rscript make_reference.R
# writes summary_reference.csv (cases typed as summary statistics), table_reference.csv
# (estimation from amostra.csv) and the table amostra.csv itself.
# summary_reference.csv columns: id, kind (estimate or test), parameter, the typed
# fields separated by ";", the hypothesised value, the expected report lines
# separated by "~" (each must appear in the report, in this order).
f <- function(x, w, d) sprintf(paste0("%", w, ".", d, "f"), x)
ival <- function(lo, hi) paste0("[", f(lo, 16, 6), "; ", f(hi, 16, 6), "]")
num <- function(x) sprintf("%.17g", x)
rows <- list()
add <- function(id, kind, parameter, fields, h0, lines) {
  rows[[length(rows) + 1]] <<- data.frame(id = id, kind = kind, parameter = parameter,
                                          fields = paste(fields, collapse = ";"), h0 = h0,
                                          lines = paste(lines, collapse = "~"))
}

# Mean: t interval.
for (c in list(c(10, 20, 4, 0.05), c(3.2, 2, 1.5, 0.05), c(100, 50, 25, 0.01),
               c(-5, 8, 0.3, 0.1), c(7.25, 5, 2, 0.05))) {
  m <- c[1]; n <- c[2]; v <- c[3]; a <- c[4]
  h <- qt(1 - a / 2, n - 1) * sqrt(v / n)
  add(paste0("mean-", n), "estimate", "mean", c(m, n, a, v), "",
      c(paste0("Coeficiente de Confiança (%): ", f((1 - a) * 100, 12, 2)), ival(m - h, m + h)))
}
# Variance, standard deviation and coefficient of variation: chi-square intervals.
for (c in list(c(4, 20, 0.05), c(0.5, 2, 0.05), c(12.5, 41, 0.01), c(1.7, 7, 0.1))) {
  s <- c[1]; n <- c[2]; a <- c[3]
  u <- qchisq(1 - a / 2, n - 1); l <- qchisq(a / 2, n - 1)
  add(paste0("variance-", n), "estimate", "variance", c(s, n, a), "",
      ival((n - 1) * s / u, (n - 1) * s / l))
  add(paste0("sd-", n), "estimate", "sd", c(s, n, a), "",
      ival(s * sqrt((n - 1) / u), s * sqrt((n - 1) / l)))
  cv <- s / 20
  add(paste0("cv-", n), "estimate", "cv", c(cv, n, a), "",
      ival(cv / sqrt(((u + 2) / n - 1) * cv^2 + u / (n - 1)),
           cv / sqrt(((l + 2) / n - 1) * cv^2 + l / (n - 1))))
}
# Proportion: the exact interval is Clopper-Pearson (binom.test); the others are
# their published formulas evaluated by R.
for (c in list(c(15, 50, 0.05), c(0, 20, 0.05), c(20, 20, 0.05), c(3, 10, 0.1),
               c(1500, 1600, 0.05), c(1, 2, 0.05))) {
  y <- c[1]; n <- c[2]; a <- c[3]
  z <- qnorm(1 - a / 2); w <- z^2; p <- y / n; q <- 1 - p
  ex <- binom.test(y, n, conf.level = 1 - a)$conf.int
  no <- c(p - z * sqrt(p * q / n), p + z * sqrt(p * q / n))
  ar <- c(sin(asin(sqrt(p)) - z / (2 * sqrt(n)))^2, sin(asin(sqrt(p)) + z / (2 * sqrt(n)))^2)
  chi <- function(df, pr) if (df >= 3000) df * (qnorm(pr) * sqrt(2 / (9 * df)) + 1 - 2 / (9 * df))^3 else qchisq(pr, df)
  po <- c(if (y == 0) 0 else chi(2 * y, a / 2) / (2 * n),
          if (y == n) 1 else chi(2 * (y + 1), 1 - a / 2) / (2 * n))
  A <- (y - 0.5) / n; B <- (y + 0.5) / n
  bl <- c(if (y == 0) 0 else (A + w / (2 * n) - z * sqrt(A * (1 - A) / n + w / (4 * n^2))) / (1 + w / n),
          if (y == n) 1 else (B + w / (2 * n) + z * sqrt(B * (1 - B) / n + w / (4 * n^2))) / (1 + w / n))
  ha <- c(if (y == 0) 0 else A - (z / sqrt(n)) * sqrt(A * (1 - A)) + ((w + 0.5) / (3 * n)) * (1 - 2 * A),
          if (y == n) 1 else B + (z / sqrt(n)) * sqrt(B * (1 - B)) + ((w + 0.5) / (3 * n)) * (1 - 2 * B))
  D <- (w + 2) / 3 + n
  mo <- c(if (y == 0) 0 else {
            Am <- (y - 1) * (1 + (1 - w) / (3 * n)) + (w + 2) / 3 + (1 - w) / (6 * n)
            R <- (n - y + 1) * y / n * (1 + (7 - w) / (18 * n)) - (7 - w) * (n + 1) / (18 * n)
            (Am - z * sqrt(R)) / D },
          if (y == n) 1 else {
            Am <- y * (1 + (1 - w) / (3 * n)) + (w + 2) / 3 + (1 - w) / (6 * n)
            R <- (y + 1) * (n - y) / n * (1 + (7 - w) / (18 * n)) - (7 - w) * (n + 1) / (18 * n)
            (Am + z * sqrt(R)) / D })
  pr <- c(if (y == 0) 0 else {
            C <- 3 * z * sqrt(9 * y * (n - y + 1) * (9 * n + 5 - w) + n + 1)
            Bp <- 81 * y * (n - y + 1) - 9 * n - 8
            E <- 81 * y^2 - 9 * y * (w + 2) + 1
            1 / (1 + (y / (n - y + 1))^2 * ((Bp + C) / E)^3) },
          if (y == n) 1 else {
            C <- 3 * z * sqrt(9 * (y + 1) * (n - y) * (9 * n + 5 - w) + n + 1)
            Bp <- 81 * (y + 1) * (n - y) - 9 * n - 8
            E <- 81 * (y + 1)^2 - 9 * (y + 1) * (w + 2) + 1
            1 / (1 + ((y + 1) / (n - y))^2 * ((Bp - C) / E)^3) })
  add(paste0("proportion-", y, "-", n), "estimate", "proportion", c(y, n, a), "",
      c("Intervalo exato", ival(ex[1], ex[2]), "Aproximação normal", ival(no[1], no[2]),
        "Aproximação normal com convergência ArcSen", ival(ar[1], ar[2]),
        "Aproximação de Poisson", ival(po[1], po[2]),
        "Aproximação de Blyth (1986)", ival(bl[1], bl[2]),
        "Aproximação Hall (1982)", ival(ha[1], ha[2]),
        "Aproximação Molenaar (1973)", ival(mo[1], mo[2]),
        "Aproximação Pratt (1968)", ival(pr[1], pr[2])))
}

# Two samples drawn once; their statistics are typed, t.test and var.test see the data.
set.seed(20261215)
samples <- list(list(rnorm(12, 10, 2), rnorm(15, 8, 3)),
                list(rnorm(6, 50, 1), rnorm(9, 49, 6)),
                list(rnorm(30, -1, 0.5), rnorm(30, -1.2, 0.5)),
                list(rnorm(2, 3, 1), rnorm(3, 4, 10)))
for (i in seq_along(samples)) {
  x1 <- samples[[i]][[1]]; x2 <- samples[[i]][[2]]
  n1 <- length(x1); n2 <- length(x2); m1 <- mean(x1); m2 <- mean(x2)
  v1 <- var(x1); v2 <- var(x2)
  fields <- c(num(m1), n1, num(m2), n2, num(v1), num(v2), 0.05)
  if (v2 < v1) { Fc <- v1 / v2; V1 <- n1 - 1; V2 <- n2 - 1 } else { Fc <- v2 / v1; V1 <- n2 - 1; V2 <- n1 - 1 }
  vt <- var.test(x1, x2)
  # var.test's two-sided p is twice the upper tail of the larger ratio.
  PF <- vt$p.value / 2
  pooled <- t.test(x1, x2, var.equal = TRUE)
  welch <- t.test(x1, x2, var.equal = FALSE)
  vp <- ((n1 - 1) * v1 + (n2 - 1) * v2) / (n1 + n2 - 2)
  add(paste0("difference-", i), "estimate", "difference", fields, "",
      c(paste0("  1 ", f(m1, 17, 6), " ", f(v1, 16, 6), "  ", sprintf("%18d", n1)),
        paste0("  2 ", f(m2, 17, 6), " ", f(v2, 16, 6), "  ", sprintf("%18d", n2)),
        paste0("Fc=", f(Fc, 16, 3), " V1=", sprintf("%12d", V1), " V2=", sprintf("%12d", V2)),
        paste0("P(F* >", f(Fc, 16, 3), ")=", f(PF, 12, 4)),
        paste0("Variância combinada (pooled): ", f(vp, 14, 6)),
        ival(pooled$conf.int[1], pooled$conf.int[2]),
        paste0("Graus de liberdade: ", f(welch$parameter, 14, 4)),
        ival(welch$conf.int[1], welch$conf.int[2])))
  d0 <- 0.5
  tp <- t.test(x1, x2, var.equal = TRUE, mu = d0)
  tw <- t.test(x1, x2, var.equal = FALSE, mu = d0)
  nu <- max(1, tw$parameter)
  Pw <- 2 * pt(-abs(tw$statistic), round(nu))
  add(paste0("test-difference-", i), "test", "difference", fields, d0,
      c(paste0("t calculado: tc =           ", f(tp$statistic, 18, 6)),
        paste0("Probabilidade:    P(t>|tc|)=", f(tp$p.value, 18, 6)),
        paste0("Graus de liberdade:    ", f(nu, 14, 0)),
        paste0("t calculado: tc =           ", f(tw$statistic, 18, 6)),
        paste0("Probabilidade:    P(t>|tc|)=", f(Pw, 18, 6))))
  # One-sample t test of the first sample.
  tm <- t.test(x1, mu = 9.5)
  add(paste0("test-mean-", i), "test", "mean", c(num(m1), n1, 0.05, num(v1)), 9.5,
      c(paste0("t calculado: tc =           ", f(tm$statistic, 18, 6)),
        paste0("Probabilidade:    P(t>|tc|)=", f(tm$p.value, 18, 6))))
  # Chi-square test of the variance of the second sample.
  s0 <- 20
  add(paste0("test-variance-", i), "test", "variance", c(num(v2), n2, 0.05), s0,
      c(paste0("Qui-quadrado calculado: X2c=", f((n2 - 1) * v2 / s0, 18, 6)),
        paste0("Limite da região inferior de rejeição:", f(qchisq(0.025, n2 - 1), 18, 6)),
        paste0("Limite da região superior de rejeição:", f(qchisq(0.975, n2 - 1), 18, 6))))
}
# Proportion test: prop.test without continuity correction gives z^2 and the
# two-sided normal p-value.
for (c in list(c(30, 50, 0.5), c(7, 40, 0.3), c(120, 200, 0.55))) {
  pt0 <- prop.test(c[1], c[2], p = c[3], correct = FALSE)
  z <- sign(c[1] / c[2] - c[3]) * sqrt(pt0$statistic)
  add(paste0("test-proportion-", c[1]), "test", "proportion", c(c[1], c[2], 0.05), c[3],
      c(paste0("z calculado. zc =           ", f(z, 18, 6)),
        paste0("Probabilidade:    P(z>|zc|)=", f(pt0$p.value, 18, 6))))
}
write.csv(do.call(rbind, rows), "summary_reference.csv", row.names = FALSE)

# A table: a response with a blank cell, a second response, and a two-level class.
set.seed(7)
y <- round(rnorm(25, 30, 4), 2)
g <- rep(c("A", "B"), length.out = 25)
z <- round(rexp(25, 0.2), 3)
yy <- y; yy[5] <- NA
tab <- data.frame(grupo = g, y = yy, z = z)
write.csv(tab, "amostra.csv", row.names = FALSE, na = "", quote = FALSE)
tl <- list()
column <- function(name, x, a) {
  x <- x[!is.na(x)]; n <- length(x); m <- mean(x); s2 <- var(x); s <- sqrt(s2)
  sig2 <- mean((x - m)^2); g1 <- mean((x - m)^3) / sig2^1.5; b2 <- mean((x - m)^4) / sig2^2
  h <- qt(1 - a / 2, n - 1) * sqrt(s2 / n)
  u <- qchisq(1 - a / 2, n - 1); l <- qchisq(a / 2, n - 1)
  cv <- s / m
  zq <- qnorm(1 - a / 2)
  e1 <- sqrt(6 * (n - 2) / ((n + 1) * (n + 3)))
  e2 <- sqrt(24 * n * (n - 2) * (n - 3) / ((n + 1)^2 * (n + 3) * (n + 5)))
  lines <- c(paste0("Média amostral:              ", f(m, 16, 6)), ival(m - h, m + h),
             paste0("Variância amostral:          ", f(s2, 16, 6)),
             ival((n - 1) * s2 / u, (n - 1) * s2 / l),
             paste0("Desvio padrão amostral:      ", f(s, 16, 6)),
             ival(sqrt((n - 1) * s2 / u), sqrt((n - 1) * s2 / l)),
             paste0("Coeficiente de variação(CV)(0, 1):", f(cv, 16, 6)),
             ival(cv / sqrt(((u + 2) / n - 1) * cv^2 + u / (n - 1)),
                  cv / sqrt(((l + 2) / n - 1) * cv^2 + l / (n - 1))),
             paste0("Coeficiente de assimetria - Normal=0:", f(g1, 16, 6)),
             ival(g1 - zq * e1, g1 + zq * e1),
             paste0("Coeficiente de curtose- normal=3:", f(b2, 16, 6)),
             ival(6 / (n + 1) + b2 - zq * e2, 6 / (n + 1) + b2 + zq * e2))
  tl[[length(tl) + 1]] <<- data.frame(id = paste0("column-", name, "-", a), column = name,
                                      by = "", alpha = a, lines = paste(lines, collapse = "~"))
}
column("y", yy, 0.05)
column("z", z, 0.1)
for (name in c("y", "z")) {
  x <- tab[[name]]
  x1 <- x[g == "A" & !is.na(x)]; x2 <- x[g == "B" & !is.na(x)]
  pooled <- t.test(x1, x2, var.equal = TRUE); welch <- t.test(x1, x2)
  lines <- c("População 1 :A", "População 2 :B",
             paste0("  1 ", f(mean(x1), 17, 6), " ", f(var(x1), 16, 6), "  ", sprintf("%18d", length(x1))),
             paste0("  2 ", f(mean(x2), 17, 6), " ", f(var(x2), 16, 6), "  ", sprintf("%18d", length(x2))),
             ival(pooled$conf.int[1], pooled$conf.int[2]),
             paste0("Graus de liberdade: ", f(welch$parameter, 14, 4)),
             ival(welch$conf.int[1], welch$conf.int[2]))
  tl[[length(tl) + 1]] <- data.frame(id = paste0("by-", name), column = name, by = "grupo",
                                     alpha = 0.05, lines = paste(lines, collapse = "~"))
}
write.csv(do.call(rbind, tl), "table_reference.csv", row.names = FALSE)
