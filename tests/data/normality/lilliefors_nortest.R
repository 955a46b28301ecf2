# Lilliefors probabilities of a set of samples by R's nortest package (lillie.test),
# chosen so that every branch of the approximation is used: n from 5 to 5000, P from 1
# down to far below 0.1. Writes lilliefors_nortest.tsv beside this script: n, D, P.
#
#   Rscript tests/data/normality/lilliefors_nortest.R   (Debian r-cran-nortest)
set.seed(35)
file_arg <- grep("^--file=", commandArgs(trailingOnly = FALSE), value = TRUE)
here <- dirname(normalizePath(sub("^--file=", "", file_arg)))
samples <- list(
  c(4.1, 4.3, 4.2, 4.6, 4.4),
  c(1, 1.1, 1.2, 1.3, 9),
  rnorm(8), rexp(8), rnorm(12), c(rep(0, 9), 5, 6, 7),
  rnorm(20), rexp(20), runif(20), rnorm(30) ^ 2, rnorm(50), rlnorm(50),
  rnorm(100), rt(100, 3), rnorm(101), rexp(101), runif(150),
  rnorm(500), rt(500, 5), runif(500), rnorm(5000), rt(5000, 10), rexp(2000)
)
out <- data.frame()
for (x in samples) {
  t <- nortest::lillie.test(x)
  out <- rbind(out, data.frame(n = length(x), D = sprintf("%.17g", t$statistic),
                               P = sprintf("%.17g", t$p.value)))
}
print(out)
write.table(out, file.path(here, "lilliefors_nortest.tsv"), sep = "\t", quote = FALSE,
            row.names = FALSE)
