# Peer: descriptive statistics of a column by the levels of another, data.table
# grouping: n, mean, variance, standard deviation, minimum, median, maximum,
# skewness and kurtosis per level.
# Usage: Rscript descriptive_by.R file.csv
suppressPackageStartupMessages(library(data.table))
setDTthreads(0)
args <- commandArgs(TRUE)
t0 <- proc.time()[["elapsed"]]
d <- fread(args[1], sep = ";")
t1 <- proc.time()[["elapsed"]]
s <- d[!is.na(a), {
  m <- mean(a); dv <- a - m; v <- sum(dv^2) / (.N - 1)
  .(n = .N, media = m, variancia = v, dp = sqrt(v), minimo = min(a), mediana = median(a),
    maximo = max(a), assimetria = mean(dv^3) / mean(dv^2)^1.5,
    curtose = mean(dv^4) / mean(dv^2)^2 - 3)
}, keyby = nivel]
t2 <- proc.time()[["elapsed"]]
print(head(s, 3))
cat(sprintf("leitura %.3f s, análise %.3f s\n", t1 - t0, t2 - t1))
