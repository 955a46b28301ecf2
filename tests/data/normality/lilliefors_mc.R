# Critical values of the Kolmogorov-Smirnov distance of a normal sample from the normal
# with the sample's own mean and standard deviation (Lilliefors' statistic), by Monte
# Carlo: R samples of n standard normal values per size. Writes lilliefors_mc.tsv beside
# this script: n, upper-tail alpha, the critical D, and the number of samples.
#
#   Rscript tests/data/normality/lilliefors_mc.R
set.seed(19861204)
file_arg <- grep("^--file=", commandArgs(trailingOnly = FALSE), value = TRUE)
here <- dirname(normalizePath(sub("^--file=", "", file_arg)))

# D of every column of an n x k matrix of samples.
lilliefors_d <- function(m) {
  n <- nrow(m)
  k <- ncol(m)
  x <- matrix(m[order(col(m), m)], nrow = n)  # each column sorted
  z <- (x - rep(colMeans(x), each = n)) / rep(sqrt(colSums((x - rep(colMeans(x), each = n))^2) / (n - 1)), each = n)
  p <- pnorm(z)
  i <- seq_len(n)
  dev <- pmax(i / n - p, p - (i - 1) / n)
  d <- dev[1, ]
  for (r in seq_len(n)[-1]) d <- pmax(d, dev[r, ])
  d
}

sizes <- c(5, 8, 10, 15, 20, 30, 50, 100, 200, 500, 2000)
alphas <- c(0.20, 0.15, 0.10, 0.05, 0.01)
out <- data.frame()
for (n in sizes) {
  reps <- if (n <= 200) 200000 else 50000
  d <- numeric(reps)
  chunk <- max(1, floor(2e6 / n))
  done <- 0
  while (done < reps) {
    k <- min(chunk, reps - done)
    m <- matrix(rnorm(k * n), nrow = n)
    d[(done + 1):(done + k)] <- lilliefors_d(m)
    done <- done + k
  }
  q <- quantile(d, 1 - alphas, type = 7, names = FALSE)
  out <- rbind(out, data.frame(n = n, alpha = alphas, d = q, samples = reps))
  cat(n, q, "\n")
}
write.table(format(out, digits = 10), file.path(here, "lilliefors_mc.tsv"), sep = "\t",
            quote = FALSE, row.names = FALSE)
