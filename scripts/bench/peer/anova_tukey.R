# Peer: analysis of variance of a complete factorial in blocks (bloco + A + B + A:B)
# and Tukey's test on A, as an expert writes it with data.table: one grouped pass
# for the cell sums, the sums of squares from the margins, qtukey for the test.
# Usage: Rscript anova_tukey.R file.csv   (prints the table, the test and the seconds
# of the reading and of the analysis)
suppressPackageStartupMessages(library(data.table))
setDTthreads(0)
args <- commandArgs(TRUE)
t0 <- proc.time()[["elapsed"]]
d <- fread(args[1], sep = ";")
t1 <- proc.time()[["elapsed"]]
d <- d[!is.na(y)]
n <- nrow(d)
G <- sum(d$y)
cells <- d[, .(n = .N, s = sum(y)), by = .(bloco, A, B)]
corr <- G^2 / n
ss <- function(by) { m <- cells[, .(n = sum(n), s = sum(s)), by = by]; sum(m$s^2 / m$n) - corr }
ssTotal <- sum(d$y^2) - corr
ssBloco <- ss("bloco"); ssA <- ss("A"); ssB <- ss("B")
ssAB <- ss(c("A", "B")) - ssA - ssB
df <- c(uniqueN(cells$bloco) - 1, uniqueN(cells$A) - 1, uniqueN(cells$B) - 1)
df <- c(df, df[2] * df[3])
ssE <- ssTotal - ssBloco - ssA - ssB - ssAB
dfE <- n - 1 - sum(df)
qmE <- ssE / dfE
tab <- data.table(fonte = c("bloco", "A", "B", "A:B", "Resíduo"),
                  gl = c(df, dfE), sq = c(ssBloco, ssA, ssB, ssAB, ssE))
tab[, qm := sq / gl]
tab[fonte != "Resíduo", F := qm / qmE]
tab[fonte != "Resíduo", p := pf(F, gl, dfE, lower.tail = FALSE)]
print(tab)
means <- d[, .(n = .N, media = mean(y)), by = A][order(media)]
r <- mean(means$n)
dms <- qtukey(0.95, nrow(means), dfE) * sqrt(qmE / r)
print(means[, dms := dms])
t2 <- proc.time()[["elapsed"]]
cat(sprintf("leitura %.3f s, análise %.3f s\n", t1 - t0, t2 - t1))
