# Reference values of the nonparametric tests, made once with R 4.2:
#   Rscript make_reference.R   (in this folder)
# It writes the fixture tables (from the examples of R's kruskal.test and friedman.test
# help pages, Hollander & Wolfe 1973 pp. 116 and 140; R's airquality data; Conover 1999,
# Example 5.2.1) and reference.tsv. The statistics, df and p come from R's
# kruskal.test and friedman.test; the uncorrected statistics, the tie corrections and
# Conover's multiple comparisons are written out below from their published formulas
# (Conover, Practical Nonparametric Statistics, 3rd ed., 1999, sections 5.2 and 5.8).
# Nothing is taken from Ondrel's output.
options(digits = 17)
out <- file("reference.tsv", "w")
put <- function(case, key, value) {
  cat(case, "\t", key, "\t", sprintf("%.17g", value), "\n", sep = "", file = out)
}
alpha <- 0.05

kw_case <- function(case, y, g) {
  ok <- !is.na(y) & !is.na(g)
  y <- y[ok]; g <- factor(g[ok])
  test <- kruskal.test(y, g)
  N <- length(y); k <- nlevels(g)
  r <- rank(y)
  ties <- table(y); C <- 1 - sum(ties^3 - ties) / (N^3 - N)
  put(case, "used", N)
  put(case, "h", test$statistic * C)
  put(case, "C", C)
  put(case, "corrected", test$statistic)
  put(case, "df", test$parameter)
  put(case, "p", test$p.value)
  n <- tapply(r, g, length); Rsum <- tapply(r, g, sum); Rbar <- Rsum / n
  med <- tapply(y, g, median)
  for (l in levels(g)) {
    put(case, paste0("n:", l), n[[l]])
    put(case, paste0("ranksum:", l), Rsum[[l]])
    put(case, paste0("meanrank:", l), Rbar[[l]])
    put(case, paste0("median:", l), med[[l]])
  }
  # Conover (5.2): S^2 from the squared ranks, then t with N - k df.
  S2 <- (sum(r^2) - N * (N + 1)^2 / 4) / (N - 1)
  Tstat <- (sum(Rsum^2 / n) - N * (N + 1)^2 / 4) / S2
  put(case, "S2", S2)
  put(case, "conoverT", Tstat)
  if (N > k) {
    t <- qt(1 - alpha / 2, N - k)
    put(case, "cmp.df", N - k)
    put(case, "cmp.t", t)
    for (i in 1:(k - 1)) for (j in (i + 1):k) {
      cd <- t * sqrt(S2 * (N - 1 - Tstat) / (N - k) * (1 / n[i] + 1 / n[j]))
      sig <- abs(Rbar[i] - Rbar[j]) > cd
      put(case, paste0("cd:", levels(g)[i], ":", levels(g)[j]), cd)
      put(case, paste0("sig:", levels(g)[i], ":", levels(g)[j]), as.numeric(sig))
    }
  }
}

fr_case <- function(case, y, trt, blk) {
  trt <- factor(trt); blk <- factor(blk)
  test <- friedman.test(y, trt, blk)
  k <- nlevels(trt); b <- nlevels(blk)
  m <- matrix(NA, b, k); m[cbind(as.integer(blk), as.integer(trt))] <- y
  r <- t(apply(m, 1, rank))
  R <- colSums(r)
  A1 <- sum(r^2); C1 <- b * k * (k + 1)^2 / 4
  T1 <- (k - 1) * sum((R - b * (k + 1) / 2)^2) / (A1 - C1)
  Fr <- 12 / (b * k * (k + 1)) * sum(R^2) - 3 * b * (k + 1)
  put(case, "blocks", b)
  put(case, "fr", Fr)
  put(case, "C", Fr / test$statistic)
  put(case, "corrected", test$statistic)
  put(case, "conoverT1", T1)
  put(case, "df", test$parameter)
  put(case, "p", test$p.value)
  T2 <- (b - 1) * T1 / (b * (k - 1) - T1)
  put(case, "F", T2)
  put(case, "F.p", pf(T2, k - 1, (b - 1) * (k - 1), lower.tail = FALSE))
  med <- apply(m, 2, median)
  for (j in 1:k) {
    l <- levels(trt)[j]
    put(case, paste0("ranksum:", l), R[j])
    put(case, paste0("median:", l), med[j])
  }
  df <- (b - 1) * (k - 1)
  t <- qt(1 - alpha / 2, df)
  cd <- t * sqrt(2 * (b * A1 - sum(R^2)) / df)
  put(case, "cmp.df", df)
  put(case, "cmp.t", t)
  put(case, "cd", cd)
  for (i in 1:(k - 1)) for (j in (i + 1):k) {
    put(case, paste0("sig:", levels(trt)[i], ":", levels(trt)[j]), as.numeric(abs(R[i] - R[j]) > cd))
  }
}

# Hollander & Wolfe (1973), p. 116: no ties; published H = 0.77143, p = 0.68.
muco <- data.frame(grupo = rep(c("normal", "obstrucao", "asbestose"), c(5, 4, 5)),
                   eficiencia = c(2.9, 3.0, 2.5, 2.6, 3.2, 3.8, 2.7, 4.0, 2.4,
                                  2.8, 3.4, 3.7, 2.2, 2.0))
write.table(muco, "mucociliar.csv", sep = ";", row.names = FALSE, quote = FALSE)
kw_case("mucociliar", muco$eficiencia, muco$grupo)

# R's airquality: Ozone by Month, 37 missing values and many ties.
aq <- data.frame(mes = airquality$Month, ozonio = airquality$Ozone)
write.table(aq, "ozonio.csv", sep = ";", row.names = FALSE, quote = FALSE, na = "NA")
kw_case("ozonio", aq$ozonio, aq$mes)

# Conover (1999), Example 5.2.1: corn yields of four methods, ties across methods;
# published rank sums 196.5, 153, 207, 38.5.
corn <- data.frame(metodo = rep(1:4, c(9, 10, 7, 8)),
                   producao = c(83, 91, 94, 89, 89, 96, 91, 92, 90,
                                91, 90, 81, 83, 84, 83, 88, 91, 89, 84,
                                101, 100, 91, 93, 96, 95, 94,
                                78, 82, 81, 77, 79, 81, 80, 81))
write.table(corn, "milho.csv", sep = ";", row.names = FALSE, quote = FALSE)
kw_case("milho", corn$producao, corn$metodo)

# Hollander & Wolfe (1973), p. 140: 22 players, 3 methods, ties within players;
# published Friedman chi-squared = 11.143, p = 0.003805.
rt <- c(5.40, 5.50, 5.55, 5.85, 5.70, 5.75, 5.20, 5.60, 5.50, 5.55, 5.50, 5.40,
        5.90, 5.85, 5.70, 5.45, 5.55, 5.60, 5.40, 5.40, 5.35, 5.45, 5.50, 5.35,
        5.25, 5.15, 5.00, 5.85, 5.80, 5.70, 5.25, 5.20, 5.10, 5.65, 5.55, 5.45,
        5.60, 5.35, 5.45, 5.05, 5.00, 4.95, 5.50, 5.50, 5.40, 5.45, 5.55, 5.50,
        5.55, 5.55, 5.35, 5.45, 5.50, 5.55, 5.50, 5.45, 5.25, 5.65, 5.60, 5.40,
        5.70, 5.65, 5.55, 6.30, 6.30, 6.25)
rounding <- data.frame(jogador = rep(1:22, each = 3),
                       metodo = rep(c("aberto", "estreito", "largo"), 22),
                       tempo = rt)
write.table(rounding, "contorno.csv", sep = ";", row.names = FALSE, quote = FALSE)
fr_case("contorno", rounding$tempo, rounding$metodo, rounding$jogador)

# The manual's examples.
cult <- read.csv2("../../../data/exemplos/dic_cultivares.csv", dec = ".")
kw_case("cultivares", cult$producao, cult$cultivar)
doses <- read.csv2("../../../data/exemplos/dbc_doses.csv", dec = ".")
fr_case("doses", doses$altura, doses$dose, doses$bloco)

close(out)
